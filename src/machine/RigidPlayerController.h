#pragma once
#include <cstdint>

#include "camera/RigPlayer.h"
#include "core/Component.h"
#include "core/GameEvent.h"
#include "core/Physics.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

namespace hd {

class InputManager;
class PhysicsBody;
class SceneObject;
class SoundPlayer;

// Drives the hovering machine: probes the ground below and just ahead, eases
// the speed toward a target that grows with the square of the stick's
// deflection, turns toward the stick direction as seen from the camera, and
// swaps the idle and running engine sounds. Each physics step it sets the
// horizontal velocity through a force, holds the hover height on a damped
// spring and pulls hard down where there is no ground. With no ground ahead
// it stops dead instead of driving over the edge, but can still turn.
class RigidPlayerController : public Behaviour, public RigPlayer {
 public:
  static inline Ref<RigidPlayerController> Instance;

  GameEvent<> OnRunBegin;
  GameEvent<> OnRunEnd;
  float maxMovementSpeed = 5;
  float accelerationSpeed = 0.1f;  // smoothing time of the speed, seconds
  float rotationSpeed = 15;
  float gravityForce = -700;
  float playerHeight = 0.78f;  // hover height, as the ground probe's rest distance
  float springStrength = 1000;
  float springDamper = 10;
  float runningThreshold = 4;
  float groundCheckRadius = 0.3f;
  float groundCheckRange = 2;
  uint32_t groundLayers = 0;
  Ref<SceneObject> groundRaycasterTransform;
  Ref<SceneObject> futureGroundRaycasterTransform;
  float futureGroundCheckRadius = 0.3f;
  float futureGroundCheckRange = 2;
  Ref<SoundPlayer> tractorMoveSFX;
  Ref<SoundPlayer> tractorIdleSFX;
  float lerpInDuration = 0.5f;   // scene data; half a second when a scene gives none
  float lerpOutDuration = 0.5f;  // scene data; likewise
  Ref<SceneObject> playerTransform;
  SequenceHandle lerpingSFXEnumerator;
  SequenceHandle lerpingIdleSFXEnumerator;
  bool futureGround = false;
  bool isGrounded = false;
  Ref<SceneObject> mainCamera;
  Ref<PhysicsBody> rb;
  Ref<InputManager> inputManager;
  Vec2 moveInput;
  bool canMove = false;
  bool isControlled = false;
  float curMovementSpeed = 0;
  bool isRunning = false;
  float velocitySmoothing = 0;
  RaycastHit rayHit;  // its collider is cleared after each probe: only the distance is kept
  Vec3 futGroundPos;

  void SetCanMove(bool value) { canMove = value; }
  void SetControlled(bool value) { isControlled = value; }
  void SetKinematic(bool value);
  void ResetPlayerToLastKnowPosition();

  // right x stick.x + forward y stick.y, both camera axes flattened; its
  // length is the stick's deflection.
  Vec3 GetCameraRelativeMovementDirection() const;
  // One step of the critically damped speed smoothing toward `target`.
  float SmoothSpeed(float current, float target, float dt);

  SceneObject* PlayerObject() const override { return object(); }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void OnSFXStateChanged(bool muted);
  void SetEngineSounds(bool playing);
  void UpdateRunning();
  void Face(const Vec3& groundNormal);
  void RestartFade(SequenceHandle& handle, const Ref<SoundPlayer>& player, bool fadeIn);
  TimedSequence C_LerpingTractorSFX(Ref<SoundPlayer> player, bool fadeIn);
  void Subscribe();
  void Unsubscribe();

  bool started_ = false;
};

}  // namespace hd
