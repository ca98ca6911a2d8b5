#pragma once
#include "core/TimedSequence.h"
#include "skills/Skill.h"

namespace hd {

// A skill that does nothing but run for skillDuration seconds: it stands in
// for a skill whose behaviour is not in a scene yet (samples, fixtures), so
// that buttons and the running flag can be tried end to end.
class PlaceholderSkill : public Skill {
 public:
  void Perform() override;

  void OnDisable() override;

 private:
  TimedSequence C_Running();
  bool running_ = false;
};

}  // namespace hd
