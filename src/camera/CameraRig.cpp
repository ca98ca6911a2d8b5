#include "camera/CameraRig.h"

#include <string>
#include <utility>
#include <vector>

#include "core/Camera.h"
#include "core/CameraBrain.h"
#include "core/CameraImpulseSource.h"
#include "core/ColorRGBA.h"
#include "core/Log.h"
#include "core/Mathf.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/UiImage.h"
#include "core/VirtualCamera.h"
#include "core/World.h"
#include "util/TarvelUtilities.h"

namespace hd {

HD_COMPONENT(CameraRig, Behaviour) {
  type.Field("OnImpulseStart", &CameraRig::OnImpulseStart)
      .Field("OnInitialized", &CameraRig::OnInitialized)
      .Field("camera", &CameraRig::camera)
      .Field("camFollow", &CameraRig::camFollow)
      .Field("vCamsHolder", &CameraRig::vCamsHolder)
      .Field("sceneStartCam", &CameraRig::sceneStartCam)
      .Field("initialCam", &CameraRig::initialCam)
      .Field("impulseSource", &CameraRig::impulseSource)
      .Field("blinkImage", &CameraRig::blinkImage)
      .Field("focusOffsetX", &CameraRig::focusOffsetX)
      .Field("focusOffsetY", &CameraRig::focusOffsetY)
      .Field("camFollowDampening", &CameraRig::camFollowDampening)
      .Field("movingCamFollowDampening", &CameraRig::movingCamFollowDampening)
      .Field("blinkDuration", &CameraRig::blinkDuration)
      .Field("shakeAmplitude", &CameraRig::shakeAmplitude)
      .Field("setInitialCamAfter", &CameraRig::setInitialCamAfter)
      .Method("SetActiveVirtualCamera", &CameraRig::SetActiveVirtualCamera)
      .Method("SetVCamToInitialCam", &CameraRig::SetVCamToInitialCam)
      .Method("ForceLookDirection", &CameraRig::ForceLookDirection)
      .Method("WarpCamFollowTo", &CameraRig::WarpCamFollowTo)
      .Method("ShakeCamera", &CameraRig::ShakeCamera)
      .Method("SetCameraBlendStyle", &CameraRig::SetCameraBlendStyle)
      .Method("ResetCameraBlendStyle", &CameraRig::ResetCameraBlendStyle);
}

namespace {

// Drops every run-time listener of an event and keeps its scene bindings.
// GameEvent::RemoveAllListeners compacts its list while walking it and so
// misses listeners when more than one is registered, unless it is called
// during a raise (compaction then waits for the raise to end). Outside a
// raise the event is replaced instead.
template <class E>
void DropRunTimeListeners(E& event, bool raising) {
  if (raising) {
    event.RemoveAllListeners();
    return;
  }
  std::vector<SceneBinding> bindings = std::move(event.sceneBindings);
  event = E{};
  event.sceneBindings = std::move(bindings);
}

// A horizontal unit vector, or zero when v points straight up or down.
Vec3 Flattened(Vec3 v) {
  v.y = 0;
  return v.Normalized();
}

}  // namespace

Camera* CameraRig::Cam() const { return camera.Get(); }

VirtualCamera* CameraRig::GetActiveVCam() const { return activeVCam.Get(); }

void CameraRig::Awake() {
  Instance = this;
  if (Camera* c = camera.Get()) CamBrain = c->object()->GetComponent<CameraBrain>();
}

void CameraRig::OnEnable() {
  // The shake reaches the cameras through the impulse source, read at each shake.
  OnImpulseStart.Add(
      [this](float strength) {
        if (CameraImpulseSource* source = impulseSource.Get()) source->GenerateImpulse(strength);
      },
      this);
}

void CameraRig::OnDisable() {
  DropRunTimeListeners(OnImpulseStart, raising_ > 0);
  DropRunTimeListeners(OnInitialized, raising_ > 0);
}

void CameraRig::Start() {
  inputManager = SteeringInput::Current;
  if (Camera* c = camera.Get())
    if (SteeringInput* input = inputManager.Get()) input->InitializeCam(c);

  InitializeVCams();

  playerCtrl = world().FindFirst<RigPlayer>();
  if (!playerCtrl)
    Log::Error(std::string("There is no player in this scene! Make sure that the player object has the ") +
               "RigidPlayerController" + " component attached to it");

  SceneObject* follow = camFollow.Get();
  SceneObject* player = PlayerObject();
  if (follow && player) follow->SetPosition(player->position());
}

void CameraRig::InitializeVCams() {
  if (SceneObject* holder = vCamsHolder.Get())
    for (SceneObject* child : holder->children())
      if (VirtualCamera* v = child->GetComponent<VirtualCamera>()) v->priority = kIdlePriority;

  if (sceneStartCam) {
    SetActiveVirtualCamera(sceneStartCam.Get());
    Invoke("SetVCamToInitialCam", setInitialCamAfter);
  } else {
    SetActiveVirtualCamera(initialCam.Get());
  }
}

SceneObject* CameraRig::PlayerObject() const {
  const RigPlayer* p = playerCtrl.Get();
  return p ? p->PlayerObject() : nullptr;
}

void CameraRig::Update() {
  const SteeringInput* input = inputManager.Get();
  moveInput = input ? input->GetMoveInput().Normalized() : Vec2{};
}

void CameraRig::FixedUpdate() {
  // Without a machine there is nothing to lead: the follow point stays put.
  SceneObject* follow = camFollow.Get();
  SceneObject* player = PlayerObject();
  if (!follow || !player) return;

  float rate = camFollowDampening;
  if (moveInput.SqrLength() > 0) {
    const SceneObject* cam = camera ? camera->object() : nullptr;
    const Vec3 forward = Flattened(cam ? cam->forward() : Vec3::Forward());
    const Vec3 right = Flattened(cam ? cam->right() : Vec3::Right());
    targetMoveDir = (right * moveInput.x + forward * moveInput.y).Normalized();
    // Looking mostly along world x, the screen's depth runs along world x:
    // the offsets trade places so the long lead stays across the screen.
    if (Mathf::Abs(Vec3::Dot(forward, Vec3::Forward())) > 0.5f) {
      curXOffset = focusOffsetX;
      curYOffset = focusOffsetY;
    } else {
      curXOffset = focusOffsetY;
      curYOffset = focusOffsetX;
    }
    rate = movingCamFollowDampening;
  }

  const Vec3 p = player->position();
  const Vec3 goal = p + Vec3{targetMoveDir.x * curXOffset, 0, targetMoveDir.z * curYOffset};
  const Vec3 at = follow->position();
  follow->SetPosition(at + (goal - at) * Mathf::Clamp01(rate * world().fixedDeltaTime()));
}

void CameraRig::ForceLookDirection(float dir) {
  SceneObject* follow = camFollow.Get();
  SceneObject* player = PlayerObject();
  if (!follow || !player) return;
  const SceneObject* cam = camera ? camera->object() : nullptr;
  const Vec3 forward = cam ? cam->forward() : Vec3::Forward();
  const Vec3 right = cam ? cam->right() : Vec3::Right();
  targetMoveDir = (right * dir + forward * moveInput.y).Normalized();
  follow->SetPosition(player->position() + Vec3{targetMoveDir.x * curXOffset, 0, targetMoveDir.z * curYOffset});
}

void CameraRig::WarpCamFollow(Vec3 _targetPosition) {
  SceneObject* follow = camFollow.Get();
  if (!follow) return;
  const Vec3 old = follow->position();
  follow->SetPosition(_targetPosition);
  const Vec3 delta = _targetPosition - old;
  if (VirtualCamera* active = activeVCam.Get()) {
    active->OnTargetObjectWarped(follow, delta);
    return;
  }
  // Before the first switch no camera is active yet: every camera of the
  // rig is told, since whichever becomes active follows the point.
  if (SceneObject* holder = vCamsHolder.Get())
    for (SceneObject* child : holder->children())
      if (VirtualCamera* v = child->GetComponent<VirtualCamera>()) v->OnTargetObjectWarped(follow, delta);
}

void CameraRig::WarpCamFollowTo(SceneObject* target) {
  if (target) WarpCamFollow(target->position());
}

// ---------------------------------------------------------------- camera switch

void CameraRig::SetVCamToInitialCam() { SetActiveVirtualCamera(initialCam.Get()); }

void CameraRig::SetActiveVirtualCamera(VirtualCamera* _targetCamera) {
  if (!_targetCamera) return;
  StopSequence(settingVCamEnumerator);
  settingVCamEnumerator = StartSequence(C_SettingVCam(_targetCamera));
}

TimedSequence CameraRig::C_SettingVCam(Ref<VirtualCamera> _targetCamera) {
  // A frame wait taken during a frame's updates ends in that same frame's
  // sequence pass: wait on until the frame count has moved on.
  const uint64_t asked = world().frameCount();
  do {
    co_await NextFrame();
  } while (world().frameCount() == asked);
  // A camera destroyed while the switch waited is not switched to; the
  // switch still counts as completed.
  if (VirtualCamera* target = _targetCamera.Get()) {
    VirtualCamera* active = activeVCam.Get();
    if (!active) {
      activeVCam = target;
      target->priority = kActivePriority;
    } else if (active != target) {
      active->priority = kIdlePriority;
      activeVCam = target;
      target->priority = kActivePriority;
    }
  }
  if (!initialized) {
    initialized = true;
    ++raising_;
    OnInitialized.Raise();
    --raising_;
  }
}

// ---------------------------------------------------------------- shake and blink

void CameraRig::ShakeCamera() {
  ++raising_;
  OnImpulseStart.Raise(shakeAmplitude);
  --raising_;
}

void CameraRig::SetCameraBlendStyle(CameraBlendStyle style) {
  if (CameraBrain* brain = CamBrain.Get()) brain->defaultBlendStyle = style;
}

void CameraRig::ResetCameraBlendStyle() { SetCameraBlendStyle(CameraBlendStyle::EaseInOut); }

void CameraRig::Blink(float fadeInDuration, float fadeOutDuration, float remainInBlinkDuration, Callback _onFadeIn,
                      Callback _onFadeOut) {
  StopSequence(blinkCoroutine);
  blinkCoroutine = StartSequence(BlinkingImage(fadeInDuration, fadeOutDuration, remainInBlinkDuration,
                                               std::move(_onFadeIn), std::move(_onFadeOut)));
}

TimedSequence CameraRig::BlinkingImage(float fadeInDuration, float fadeOutDuration, float remainInBlinkDuration,
                                       Callback _onFadeIn, Callback _onFadeOut) {
  SetCameraBlendStyle(CameraBlendStyle::Cut);

  const UiImage* image = blinkImage.Get();
  const ColorRGBA start = image ? image->color : ColorRGBA::Clear();
  ColorRGBA opaque = start;
  opaque.a = 1;
  ColorRGBA clear = opaque;
  clear.a = 0;

  co_await Run(C_FadeImage(start, opaque, fadeInDuration > 0 ? fadeInDuration : blinkDuration * 0.5f));
  if (_onFadeIn) _onFadeIn();

  co_await TarvelUtilities::GetWaitForSeconds(remainInBlinkDuration);

  co_await Run(C_FadeImage(opaque, clear, fadeOutDuration > 0 ? fadeOutDuration : blinkDuration * 0.5f));
  if (_onFadeOut) _onFadeOut();
  SetCameraBlendStyle(CameraBlendStyle::EaseInOut);
}

TimedSequence CameraRig::C_FadeImage(ColorRGBA from, ColorRGBA to, float duration) {
  const double start = world().time();
  while (world().time() < start + duration) {
    const float t = Mathf::Clamp01(static_cast<float>((world().time() - start) / duration));
    if (UiImage* img = blinkImage.Get()) img->color = ColorRGBA::Lerp(from, to, t);
    co_await NextFrame();
  }
  if (UiImage* img = blinkImage.Get()) img->color = to;
}

}  // namespace hd
