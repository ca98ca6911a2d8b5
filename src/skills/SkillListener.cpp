#include "skills/SkillListener.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(SkillListener, Behaviour) {
  type.Method("PerformSkill", &SkillListener::PerformSkill)
      .Method("SwitchListnerState", &SkillListener::SwitchListnerState);
}

void SkillListener::Awake() { instance = this; }

void SkillListener::Start() { GatherSkills(); }

void SkillListener::GatherSkills() {
  skills.clear();
  for (Skill* s : object()->GetComponents<Skill>()) skills.push_back(s);
  gathered_ = true;
}

void SkillListener::PerformSkill(std::string id) {
  // A press in the very first frame reaches us before Start; the use is
  // already spent by then, so the skills are gathered here rather than lost.
  if (!gathered_) GatherSkills();
  for (const Ref<Skill>& ref : skills) {
    Skill* skill = ref.Get();
    if (!skill || skill->skill_id != id) continue;
    _currentRunningSkill = skill;
    skill->Perform();
    return;
  }
}

bool SkillListener::HasSkill(const std::string& id) {
  if (!gathered_) GatherSkills();
  for (const Ref<Skill>& ref : skills)
    if (const Skill* skill = ref.Get(); skill && skill->skill_id == id) return true;
  return false;
}

std::optional<std::string_view> SkillListener::GetRunningSkill_ID() const {
  if (!_isPerformingSkill) return std::nullopt;
  if (const Skill* skill = _currentRunningSkill.Get()) return skill->skill_id;
  return std::nullopt;
}

}  // namespace hd
