/*
 * Plays a timed camera sequence through the shared rig, with two events raised along the way.
 * PlayCutscene starts the one running sequence, which records in two flags what it has changed on
 * the rig. OnDisable reads those flags to undo just that part.
 */
#include "camera/Cutscene.h"

#include "camera/CameraRig.h"
#include "core/TypeRegistry.h"
#include "core/VirtualCamera.h"
#include "util/TarvelUtilities.h"

namespace hd {

HD_COMPONENT(Cutscene, Behaviour) {
  type.Field("cutsceneVCam", &Cutscene::cutsceneVCam)
      .Field("afterCutsceneVCam", &Cutscene::afterCutsceneVCam)
      .Field("delayBeforeSwitchingToCutsceneCam", &Cutscene::delayBeforeSwitchingToCutsceneCam)
      .Field("delayBeforeStartingCutscene", &Cutscene::delayBeforeStartingCutscene)
      .Field("cutsceneDuration", &Cutscene::cutsceneDuration)
      .Field("camBlendStyle", &Cutscene::camBlendStyle)
      .Field("OnCutsceneStart", &Cutscene::OnCutsceneStart)
      .Field("OnCutsceneEnd", &Cutscene::OnCutsceneEnd)
      .Method("PlayCutscene", &Cutscene::PlayCutscene);
}

void Cutscene::Start() { camRig = CameraRig::Instance; }

CameraRig* Cutscene::Rig() {
  // Played before this behaviour's own start (a trigger on the first
  // physics step), the rig is taken here.
  if (!camRig) camRig = CameraRig::Instance;
  return camRig.Get();
}

void Cutscene::PlayCutscene() {
  // The flags outlive a stopped run, so switching off during the new run's first delay still gives
  // the camera and style back.
  StopSequence(cutsceneEnumerator);
  cutsceneEnumerator = StartSequence(C_PlayingCutscene());
}

// With delays of 1 and 0.5 and a duration of 3, the start is raised after about 1.5 seconds and
// the end after 4.5.
TimedSequence Cutscene::C_PlayingCutscene() {
  co_await TarvelUtilities::GetWaitForSeconds(delayBeforeSwitchingToCutsceneCam);

  if (CameraRig* rig = Rig()) {
    rig->SetCameraBlendStyle(camBlendStyle);
    rig->SetActiveVirtualCamera(cutsceneVCam.Get());
  }
  styleChanged_ = true;
  onCutsceneCam_ = true;
  co_await TarvelUtilities::GetWaitForSeconds(delayBeforeStartingCutscene);

  OnCutsceneStart.Raise();
  co_await TarvelUtilities::GetWaitForSeconds(cutsceneDuration);

  // Still with the cutscene's style: the resting one returns a little later.
  if (CameraRig* rig = Rig()) rig->SetActiveVirtualCamera(afterCutsceneVCam.Get());
  // Cleared before the event, so a listener that switches this behaviour off does not ask for the
  // follow-up camera twice.
  onCutsceneCam_ = false;
  OnCutsceneEnd.Raise();
  // The rig switches cameras only on a later frame; a style reset right away would already apply
  // to that switch.
  co_await TarvelUtilities::GetWaitForSeconds(kStyleResetDelay);

  if (CameraRig* rig = Rig()) rig->SetCameraBlendStyle(CameraBlendStyle::EaseInOut);
  styleChanged_ = false;
}

void Cutscene::OnDisable() {
  CameraRig* rig = camRig.Get();
  if (rig && onCutsceneCam_) rig->SetActiveVirtualCamera(afterCutsceneVCam.Get());
  if (rig && styleChanged_) rig->SetCameraBlendStyle(CameraBlendStyle::EaseInOut);
  onCutsceneCam_ = false;
  styleChanged_ = false;
}

}  // namespace hd
