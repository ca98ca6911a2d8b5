/*
 * Update samples the ground, the stick and the speed each frame and leaves the results in members;
 * FixedUpdate reads them at the physics rate and turns them into forces on the body. Start has to
 * run first, since it fetches the body, the input manager and the camera and gives control to the
 * player. The engine sounds follow the smoothed speed: crossing runningThreshold starts two
 * opposite volume fades, which run as sequences over later frames. Muting arrives separately, as
 * an event from SFXManager, and starts or stops the players without touching their volumes.
 */
#include "machine/RigidPlayerController.h"

#include "camera/CameraRig.h"
#include "core/Camera.h"
#include "core/Mathf.h"
#include "core/Quat.h"
#include "core/SceneObject.h"
#include "core/SoundPlayer.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "machine/InputManager.h"
#include "shell/SFXManager.h"

namespace hd {

// Members not listed here, such as curMovementSpeed or isRunning, are run-time state that the code
// sets itself.
HD_COMPONENT(RigidPlayerController, Behaviour) {
  type.Field("OnRunBegin", &RigidPlayerController::OnRunBegin)
      .Field("OnRunEnd", &RigidPlayerController::OnRunEnd)
      .Field("maxMovementSpeed", &RigidPlayerController::maxMovementSpeed)
      .Field("accelerationSpeed", &RigidPlayerController::accelerationSpeed)
      .Field("rotationSpeed", &RigidPlayerController::rotationSpeed)
      .Field("gravityForce", &RigidPlayerController::gravityForce)
      .Field("playerHeight", &RigidPlayerController::playerHeight)
      .Field("springStrength", &RigidPlayerController::springStrength)
      .Field("springDamper", &RigidPlayerController::springDamper)
      .Field("runningThreshold", &RigidPlayerController::runningThreshold)
      .Field("groundCheckRadius", &RigidPlayerController::groundCheckRadius)
      .Field("groundCheckRange", &RigidPlayerController::groundCheckRange)
      .Field("groundLayers", &RigidPlayerController::groundLayers)
      .Field("groundRaycasterTransform", &RigidPlayerController::groundRaycasterTransform)
      .Field("futureGroundRaycasterTransform", &RigidPlayerController::futureGroundRaycasterTransform)
      .Field("futureGroundCheckRadius", &RigidPlayerController::futureGroundCheckRadius)
      .Field("futureGroundCheckRange", &RigidPlayerController::futureGroundCheckRange)
      .Field("tractorMoveSFX", &RigidPlayerController::tractorMoveSFX)
      .Field("tractorIdleSFX", &RigidPlayerController::tractorIdleSFX)
      .Field("lerpInDuration", &RigidPlayerController::lerpInDuration)
      .Field("lerpOutDuration", &RigidPlayerController::lerpOutDuration)
      .Field("playerTransform", &RigidPlayerController::playerTransform)
      .Method("SetCanMove", &RigidPlayerController::SetCanMove)
      .Method("SetControlled", &RigidPlayerController::SetControlled)
      .Method("SetKinematic", &RigidPlayerController::SetKinematic)
      .Method("ResetPlayerToLastKnowPosition", &RigidPlayerController::ResetPlayerToLastKnowPosition);
}

namespace {

constexpr float kTurnDeflectionSqr = 0.01f;  // a deflection above 0.1 turns the machine

// A horizontal unit vector, or zero when v points straight up or down.
Vec3 Flattened(Vec3 v) {
  // Normalizing after y is dropped keeps the camera's pitch out of the speed: looking 60 degrees
  // down leaves a horizontal part of length 0.5, which is stretched back to 1.
  v.y = 0;
  return v.Normalized();
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void RigidPlayerController::Awake() { Instance = this; }

void RigidPlayerController::Start() {
  started_ = true;
  // The first subscription is made here; OnEnable makes later ones, once started_ is set.
  Subscribe();
  if (CameraRig* rig = CameraRig::Instance.Get())
    if (Camera* c = rig->Cam()) mainCamera = c->object();
  canMove = true;
  isControlled = true;
  inputManager = InputManager::Instance;
  rb = GetComponent<PhysicsBody>();
  // These volumes match isRunning being false. Both players run at the same time, and the volumes
  // alone decide which is heard.
  if (SoundPlayer* s = tractorMoveSFX.Get()) s->volume = 0;
  if (SoundPlayer* s = tractorIdleSFX.Get()) s->volume = 1;
  const SFXManager* sfx = SFXManager::Instance.Get();
  // Without an SFXManager the sounds count as not muted.
  SetEngineSounds(!(sfx && sfx->muted));
}

void RigidPlayerController::OnEnable() {
  if (started_) Subscribe();
}

void RigidPlayerController::OnDisable() { Unsubscribe(); }

void RigidPlayerController::Subscribe() {
  if (SFXManager* sfx = SFXManager::Instance.Get()) {
    // Removing first keeps the handler from being added twice when Subscribe runs again with no
    // Unsubscribe in between.
    sfx->OnSFXStateChanged.Remove(this, &RigidPlayerController::OnSFXStateChanged);
    sfx->OnSFXStateChanged.Add(this, &RigidPlayerController::OnSFXStateChanged);
  }
}

void RigidPlayerController::Unsubscribe() {
  if (SFXManager* sfx = SFXManager::Instance.Get())
    sfx->OnSFXStateChanged.Remove(this, &RigidPlayerController::OnSFXStateChanged);
}

void RigidPlayerController::OnSFXStateChanged(bool muted) { SetEngineSounds(!muted); }

void RigidPlayerController::SetEngineSounds(bool playing) {
  for (SoundPlayer* s : {tractorMoveSFX.Get(), tractorIdleSFX.Get()}) {
    if (!s) continue;
    if (playing)
      s->Play();
    else
      s->Stop();
  }
}

// ---------------------------------------------------------------- scene-bound operations

void RigidPlayerController::SetKinematic(bool value) {
  if (PhysicsBody* body = rb.Get()) body->SetKinematic(value);
}

void RigidPlayerController::ResetPlayerToLastKnowPosition() {
  // The velocity is cleared so that the machine does not carry its old motion to the new place.
  if (PhysicsBody* body = rb.Get()) body->SetVelocity(Vec3::Zero());
  object()->SetPosition(futGroundPos);
}

// ---------------------------------------------------------------- every frame

Vec3 RigidPlayerController::GetCameraRelativeMovementDirection() const {
  // Without a camera the world axes stand in, so the stick still steers.
  const SceneObject* cam = mainCamera.Get();
  const Vec3 forward = Flattened(cam ? cam->forward() : Vec3::Forward());
  const Vec3 right = Flattened(cam ? cam->right() : Vec3::Right());
  return right * moveInput.x + forward * moveInput.y;
}

float RigidPlayerController::SmoothSpeed(float current, float target, float dt) {
  // Critically damped, with no cap on the rate of change.
  return Mathf::SmoothDamp(current, target, velocitySmoothing, accelerationSpeed, dt);
}

void RigidPlayerController::Update() {
  // 1. Ground below.
  if (const SceneObject* probe = groundRaycasterTransform.Get()) {
    isGrounded = Physics::SphereCast(probe->position(), groundCheckRadius, Vec3::Down(), rayHit, groundCheckRange,
                                     groundLayers, QueryTriggerInteraction::Ignore);
  } else {
    isGrounded = false;
  }
  rayHit.collider = nullptr;

  // 2. Ground just ahead; the normal stays zero when there is none.
  RaycastHit ahead;
  if (const SceneObject* probe = futureGroundRaycasterTransform.Get()) {
    futureGround = Physics::SphereCast(probe->position(), futureGroundCheckRadius, Vec3::Down(), ahead,
                                       futureGroundCheckRange, groundLayers, QueryTriggerInteraction::Ignore);
  } else {
    futureGround = false;
  }
  if (futureGround) {
    // Written on a hit alone, so past an edge it keeps the last ground point found, which is where
    // ResetPlayerToLastKnowPosition puts the machine.
    futGroundPos = ahead.point;
  } else {
    ahead.normal = Vec3::Zero();
  }

  // 3. Speed.
  if (isControlled) {
    const InputManager* input = inputManager.Get();
    moveInput = input ? input->GetMoveInput() : Vec2{};
    // Squaring gives fine control near the centre: with a maximum of 5, half deflection aims at 5
    // x 0.25 = 1.25 and full deflection at 5.
    const float target = maxMovementSpeed * moveInput.SqrLength();
    curMovementSpeed = SmoothSpeed(curMovementSpeed, target, world().deltaTime());
  } else {
    moveInput = {};
    // Losing control skips the smoothing, so with a threshold above zero UpdateRunning ends a run
    // in this same frame.
    curMovementSpeed = 0;
  }

  // 4. Running and the engine sounds.
  UpdateRunning();

  // 5. Facing.
  if (moveInput.SqrLength() > kTurnDeflectionSqr) Face(ahead.normal);
}

// Acts on a change of state, so the events and fades start once per crossing and not every frame.
// A speed exactly at the threshold counts as running.
void RigidPlayerController::UpdateRunning() {
  if (isRunning && curMovementSpeed < runningThreshold) {
    // Raised before isRunning is cleared, while OnRunBegin is raised after it is set: listeners to
    // either event read isRunning as true.
    OnRunEnd.Raise();
    RestartFade(lerpingIdleSFXEnumerator, tractorIdleSFX, true);
    RestartFade(lerpingSFXEnumerator, tractorMoveSFX, false);
    isRunning = false;
  } else if (!isRunning && curMovementSpeed >= runningThreshold) {
    isRunning = true;
    RestartFade(lerpingSFXEnumerator, tractorMoveSFX, true);
    RestartFade(lerpingIdleSFXEnumerator, tractorIdleSFX, false);
    OnRunBegin.Raise();
  }
}

// Turns playerTransform, not the body, along the slope. With a normal of (0, 0.71, 0.71) and a
// forward direction of (0, 0, 1), the projection is (0, -0.5, 0.5), so the nose dips with the
// ground. A zero normal means there is no ground ahead.
void RigidPlayerController::Face(const Vec3& groundNormal) {
  SceneObject* turned = playerTransform.Get();
  if (!turned) return;
  const Vec3 along = Vec3::ProjectOnPlane(GetCameraRelativeMovementDirection().Normalized(), groundNormal).Normalized();
  // A direction parallel to the normal projects to zero and gives no heading to look along, so the
  // old rotation stays.
  if (along == Vec3::Zero()) return;
  // Off the edge there is no ground normal: world up keeps the turn level.
  const Vec3 up = groundNormal == Vec3::Zero() ? Vec3::Up() : groundNormal;
  const Quat goal = Quat::LookRotation(along, up);
  // Each frame covers a share of the angle that is left: at speed 15 and 1/60 s that is a quarter,
  // so 90 degrees become 67.5, then about 50.6.
  turned->SetRotation(Quat::Slerp(turned->rotation(), goal, rotationSpeed * world().deltaTime()));
}

// ---------------------------------------------------------------- every physics step

void RigidPlayerController::FixedUpdate() {
  PhysicsBody* body = rb.Get();
  if (!body) return;
  const float m = body->mass;
  const float step = world().fixedDeltaTime();

  // The test on step guards the division below.
  if (isControlled && canMove && futureGround && step > 0) {
    const Vec3 d = GetCameraRelativeMovementDirection();
    const Vec3 u = body->velocity();
    // The force that brings the velocity to its target in one step. With mass 2, step 0.02, target
    // 5 and current speed 3 it is (10 - 6) / 0.02 = 200, which adds 200 x 0.02 / 2 = 2. d is
    // horizontal, so vertical speed is cancelled as well. Its length is the deflection, which
    // scales the speed once more: half deflection settles at 0.5 x 1.25 = 0.625.
    body->AddForce((d * (curMovementSpeed * m) - u * m) / step, ForceMode::Force);
  } else {
    body->SetVelocity(Vec3::Zero());
  }
  // Without control neither the spring nor the downward pull acts; the machine has just been
  // stopped above.
  if (!isControlled) return;

  if (isGrounded) {
    const Vec3 down = Vec3::Down();
    const Vec3 u = body->velocity();
    // Positive pushes down, negative lifts. At rest, a distance of 0.80 against a height of 0.78
    // gives 0.02 x 1000 = 20 down, and 0.70 gives 80 up. Sinking at 2 takes off 2 x 10 = 20, which
    // brakes the motion. The distance dates from the last Update, so several physics steps may
    // share one reading.
    const float push = (rayHit.distance - playerHeight) * springStrength - Vec3::Dot(u, down) * springDamper;
    // Scaling by the mass makes the same spring settings act alike on a body of any mass.
    body->AddForce(down * (push * m), ForceMode::Force);
  } else {
    // Vertical speed is cancelled in every step above, so this pull does not build up: at -700 and
    // a step of 0.02 s it gives a steady fall of 14 per second. That is why the value is so large.
    body->AddForce(Vec3{0, gravityForce * m, 0}, ForceMode::Force);
  }
}

// ---------------------------------------------------------------- engine sound fades

void RigidPlayerController::RestartFade(SequenceHandle& handle, const Ref<SoundPlayer>& player, bool fadeIn) {
  // Two fades on one player would overwrite each other's volume, so the old one is stopped first.
  StopSequence(handle);
  handle = StartSequence(C_LerpingTractorSFX(player, fadeIn));
}

// The player is taken by value because the sequence outlives the call that starts it. It is looked
// up again after each wait, since it may have gone meanwhile.
TimedSequence RigidPlayerController::C_LerpingTractorSFX(Ref<SoundPlayer> player, bool fadeIn) {
  SoundPlayer* p = player.Get();
  if (!p) co_return;
  const double start = world().time();
  // Starting from the current volume avoids a jump when a fade is cut short: one reversed at 0.4
  // rises from 0.4 to 1, over the full duration.
  const float from = p->volume;
  const float to = fadeIn ? 1.0f : 0.0f;
  const float duration = fadeIn ? lerpInDuration : lerpOutDuration;
  // A duration of zero skips the loop, and with it the division, and goes straight to the final
  // volume.
  while (world().time() < start + duration) {
    if (SoundPlayer* s = player.Get()) s->volume = from + (to - from) * static_cast<float>((world().time() - start) / duration);
    co_await NextFrame();
  }
  if (SoundPlayer* s = player.Get()) s->volume = to;
}

}  // namespace hd
