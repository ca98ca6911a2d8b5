#pragma once
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "skills/Skill.h"

namespace hd {

class Sonar;
class VirtualCamera;

// A radar sweep: the view switches to the radar camera and the sonar
// pulses from the machine until skillDuration seconds have passed or the
// player touches the stick; then the view returns to the play camera. The
// skill runs for the whole sweep.
class RadarSkill : public Skill {
 public:
  Ref<VirtualCamera> radarCamera;
  Ref<Sonar> sonar;
  bool inAction = false;  // a sweep runs

  void Perform() override;

  // A sweep cut short by switching the skill off ends as if its time were
  // up: the flag would otherwise block every skill for good.
  void OnDisable() override;

 private:
  TimedSequence C_Sonar();
  void EndSweep();
};

}  // namespace hd
