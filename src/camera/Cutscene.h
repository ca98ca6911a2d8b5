#pragma once
#include "core/CameraBlendStyle.h"
#include "core/Component.h"
#include "core/GameEvent.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"

namespace hd {

class CameraRig;
class VirtualCamera;

// A short camera sequence: after a delay the rig switches to the cutscene
// camera with a chosen blend style, the start is announced, the view holds,
// the rig switches to the follow-up camera, the end is announced and the
// rig's resting blend style comes back. What happens meanwhile is bound in
// scene data to the two events; so is what plays it.
class Cutscene : public Behaviour {
 public:
  static constexpr float kStyleResetDelay = 0.1f;  // after the end, the resting style returns

  Ref<VirtualCamera> cutsceneVCam;
  Ref<VirtualCamera> afterCutsceneVCam;
  float delayBeforeSwitchingToCutsceneCam = 0;
  float delayBeforeStartingCutscene = 0;
  float cutsceneDuration = 0;
  CameraBlendStyle camBlendStyle = CameraBlendStyle::Cut;  // for the switch into the cutscene
  GameEvent<> OnCutsceneStart;
  GameEvent<> OnCutsceneEnd;
  SequenceHandle cutsceneEnumerator;
  Ref<CameraRig> camRig;

  // Starts the cutscene, or starts it over: a run still going is stopped
  // where it stands and raises nothing more.
  void PlayCutscene();
  bool IsPlaying() const { return cutsceneEnumerator.IsRunning(); }

  void Start() override;
  // Switched off mid-way, the cutscene hands the view back to the
  // follow-up camera and the rig its resting blend style: neither is left
  // as the cutscene had them.
  void OnDisable() override;

 private:
  TimedSequence C_PlayingCutscene();
  CameraRig* Rig();

  bool styleChanged_ = false;   // from the switch into the cutscene until the style is reset
  bool onCutsceneCam_ = false;  // the cutscene camera asked for, the follow-up one not yet
};

}  // namespace hd
