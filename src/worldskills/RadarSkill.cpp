/*
 * Runs a timed sweep that raises the shared running flag, switches the camera, starts the sonar
 * and then checks the stick once a frame. EndSweep undoes these steps, whether time ran out, the
 * stick moved or the skill was disabled.
 */
#include "worldskills/RadarSkill.h"

#include "camera/CameraRig.h"
#include "core/TypeRegistry.h"
#include "core/VirtualCamera.h"
#include "core/World.h"
#include "machine/InputManager.h"
#include "worldskills/SkillEffects.h"
#include "worldskills/Sonar.h"

namespace hd {

HD_COMPONENT(RadarSkill, Skill) {
  type.Field("radarCamera", &RadarSkill::radarCamera).Field("sonar", &RadarSkill::sonar);
}

namespace {

bool StickTouched() {
  const InputManager* input = InputManager::Instance.Get();
  // Without an input manager the stick counts as untouched, and the sweep runs its full time.
  return input && input->GetMoveInput().SqrLength() > 0;
}

}  // namespace

void RadarSkill::Perform() {
  if (skill_effects::SkillRunning() || inAction) return;
  StartSequence(C_Sonar());
}

TimedSequence RadarSkill::C_Sonar() {
  skill_effects::SetRunning(true);
  inAction = true;
  if (CameraRig* rig = CameraRig::Instance.Get()) rig->SetActiveVirtualCamera(radarCamera.Get());
  if (Sonar* s = sonar.Get()) s->Pulse();
  const double start = world().time();
  // Read once, so a change to skillDuration during a sweep takes effect from the next one.
  const float d = skillDuration;
  // Checked on this very frame too: a held stick ends the sweep at once.
  while (world().time() < start + d && !StickTouched()) co_await NextFrame();
  EndSweep();
}

void RadarSkill::EndSweep() {
  if (Sonar* s = sonar.Get()) s->StopPulse();
  if (CameraRig* rig = CameraRig::Instance.Get()) rig->SetVCamToInitialCam();
  inAction = false;
  skill_effects::SetRunning(false);
}

void RadarSkill::OnDisable() {
  if (inAction) EndSweep();
}

}  // namespace hd
