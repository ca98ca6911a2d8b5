#pragma once
#include <functional>

#include "core/CameraBlendStyle.h"
#include "core/ColorRGBA.h"
#include "core/Component.h"
#include "core/GameEvent.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "camera/RigPlayer.h"
#include "camera/SteeringInput.h"

namespace hd {

class Camera;
class CameraBrain;
class CameraImpulseSource;
class SceneObject;
class UiImage;
class VirtualCamera;

// The level's camera: keeps the follow point a little ahead of the machine in
// the steering direction, decides which virtual camera is the active one
// (priority 10, the rest 0), sets the brain's blend style, and offers a shake
// and a full-screen blink.
class CameraRig : public Behaviour {
 public:
  using OnCameraShakeEvent = GameEvent<float>;
  using Callback = std::function<void()>;

  static inline Ref<CameraRig> Instance;

  static constexpr int kActivePriority = 10;
  static constexpr int kIdlePriority = 0;

  Ref<CameraBrain> CamBrain;  // found on `camera` when created
  OnCameraShakeEvent OnImpulseStart;
  GameEvent<> OnInitialized;
  Ref<Camera> camera;
  Ref<SceneObject> camFollow;
  Ref<SceneObject> vCamsHolder;
  Ref<VirtualCamera> sceneStartCam;
  Ref<VirtualCamera> initialCam;
  Ref<CameraImpulseSource> impulseSource;
  Ref<UiImage> blinkImage;
  float focusOffsetX = 3;
  float focusOffsetY = 0.5f;
  float camFollowDampening = 0.4f;
  float movingCamFollowDampening = 4;
  float blinkDuration = 0.5f;
  float shakeAmplitude = 1;
  float setInitialCamAfter = 0;
  Ref<VirtualCamera> activeVCam;
  float curXOffset = 0;
  float curYOffset = 0;
  Ref<RigPlayer> playerCtrl;
  Ref<SteeringInput> inputManager;
  Vec3 targetMoveDir;
  SequenceHandle blinkCoroutine;
  SequenceHandle settingVCamEnumerator;
  bool initialized = false;
  Vec2 moveInput;

  Camera* Cam() const;
  VirtualCamera* GetActiveVCam() const;

  // Makes the camera the active one a frame later; an empty one is ignored.
  void SetActiveVirtualCamera(VirtualCamera* _targetCamera);
  void SetVCamToInitialCam();
  void ForceLookDirection(float dir);
  void WarpCamFollow(Vec3 _targetPosition);
  // The same to an object's position: the form scene data can bind.
  void WarpCamFollowTo(SceneObject* target);
  void ShakeCamera();
  void Blink(float fadeInDuration, float fadeOutDuration, float remainInBlinkDuration, Callback _onFadeIn = {},
             Callback _onFadeOut = {});
  void SetCameraBlendStyle(CameraBlendStyle style);
  void ResetCameraBlendStyle();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void InitializeVCams();
  SceneObject* PlayerObject() const;
  TimedSequence C_SettingVCam(Ref<VirtualCamera> _targetCamera);
  TimedSequence BlinkingImage(float fadeInDuration, float fadeOutDuration, float remainInBlinkDuration,
                              Callback _onFadeIn, Callback _onFadeOut);
  TimedSequence C_FadeImage(ColorRGBA from, ColorRGBA to, float duration);

  int raising_ = 0;  // inside a raise of one of the rig's own events
};

}  // namespace hd
