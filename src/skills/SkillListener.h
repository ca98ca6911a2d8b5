#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "skills/Skill.h"

namespace hd {

// Finds a skill of its own object by id and performs it, and holds the one
// flag that tells whether a skill is running. Skills raise the flag when
// they start and clear it when they end; buttons, skills and the dig loop
// read it.
class SkillListener : public Behaviour {
 public:
  static inline Ref<SkillListener> instance;

  std::vector<Ref<Skill>> skills;  // the skills on this object, in the object's order
  bool _isPerformingSkill = false;
  Ref<Skill> _currentRunningSkill;  // the skill most recently dispatched

  // The first skill whose id is exactly `id` becomes the current one and is
  // performed; with no match nothing happens. The running flag is not
  // looked at here: callers and the skills themselves check it.
  void PerformSkill(std::string id);
  // The current skill's id while a skill runs; none otherwise. Read every
  // frame by the dig loop, so it copies nothing: compare it at once, do not
  // keep it.
  std::optional<std::string_view> GetRunningSkill_ID() const;
  bool IsPerformingSkill() const { return _isPerformingSkill; }
  // Whether some skill of this object has that id.
  bool HasSkill(const std::string& id);
  // A skill passes false when it starts running and true when it has ended.
  void SwitchListnerState(bool state) { _isPerformingSkill = !state; }

  void Awake() override;
  void Start() override;

 private:
  void GatherSkills();
  bool gathered_ = false;
};

}  // namespace hd
