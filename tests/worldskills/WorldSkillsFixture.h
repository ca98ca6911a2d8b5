// The dig site of the dig-site tests, with what the three skills act on:
// physics, ground on its layer, a still machine with its capsule and an
// animated model, the stick, a camera rig with a play and a radar camera,
// the dispatcher with the three skills, a bomb template, the sonar and the
// timer display. Frames are 1/64 s, one physics step each.
#pragma once
#include <cmath>

#include "camera/CameraRig.h"
#include "core/AnimationController.h"
#include "core/Camera.h"
#include "core/CameraBrain.h"
#include "core/Joystick.h"
#include "core/MeshRenderer.h"
#include "core/OutlineHighlight.h"
#include "core/ParticleEffect.h"
#include "core/Physics.h"
#include "core/UiImage.h"
#include "core/VirtualCamera.h"
#include "digsite/DigSiteFixture.h"
#include "machine/InputManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/InstallAudio.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/vcam/VirtualCameras.h"
#include "skills/SkillKeys.h"
#include "skills/SkillListener.h"
#include "util/CustomTrigger.h"
#include "worldskills/Bomb.h"
#include "worldskills/BombSkill.h"
#include "worldskills/HighDigSkill.h"
#include "worldskills/RadarSkill.h"
#include "worldskills/Sonar.h"

namespace hd::test {

// Builds a complete dig site in one constructor, so that a test can perform a skill after a single
// frame. The tests reach the parts through the pointers kept in SkillsWorld, place tiles, gates
// and bombs with the At helpers, and move time on with Frame, Frames, Seconds or Until, which all
// end in a tick of kFrame. The layer numbers tie the parts together: the masks of the bomb and of
// the sonar's trigger are made from them, so an object's layer decides which of the two looks for
// it.
inline constexpr int kGroundLayer = 6;
inline constexpr int kMachineLayer = 8;
inline constexpr int kPickupLayer = 9;
inline constexpr int kTileLayer = 10;
inline constexpr int kGateLayer = 11;
inline constexpr int kSkillLayer = 12;
// The mask bit of a layer from 0 to 31: Bit(8) is 256, and the bomb's tiles and gates together are
// 1024 + 2048 = 3072.
inline constexpr uint32_t Bit(int layer) { return 1u << layer; }

// The machine as the camera rig follows it.
struct StillMachine : Behaviour, RigPlayer {
  SceneObject* PlayerObject() const override { return object(); }
};

// A stick the test holds where it likes.
struct HeldStick : Joystick {
  void Hold(Vec2 v) { output = v; }
  // Overrides the base class's per-frame update with nothing, so the value given to Hold stands
  // until the next Hold.
  void Update() override {}
};

struct SkillsWorld : DigSiteWorld {
  // A power of two, so it is exact in binary and adding it up frame after frame gathers no
  // rounding error, as 1/60 would.
  static constexpr float kFrame = 1.0f / 64;
  static constexpr Vec3 kMachineAt{0, 0.48f, 0};

  // None of these pointers owns anything: the world holds the objects, so a pointer is good only
  // while its object exists.
  SceneObject* ground = nullptr;
  SceneObject* machine = nullptr;
  AnimationController* animator = nullptr;
  HeldStick* stick = nullptr;
  CameraRig* rig = nullptr;
  VirtualCamera* playCam = nullptr;
  VirtualCamera* radarCam = nullptr;
  SkillListener* listener = nullptr;
  BombSkill* bombSkill = nullptr;
  RadarSkill* radarSkill = nullptr;
  HighDigSkill* highDig = nullptr;
  SceneObject* bombTemplate = nullptr;
  SceneObject* blastTemplate = nullptr;
  Sonar* sonar = nullptr;
  SceneObject* timer = nullptr;
  UiImage* timerFill = nullptr;

  SkillsWorld() {
    // Both settings are static and outlive a world, so each fixture sets them again instead of
    // inheriting what an earlier test left.
    Physics::gravity = {0, -9.81f, 0};
    Physics::queriesHitTriggers = true;
    // Must equal the time Frame passes to Tick, or some frames would run no physics step or more
    // than one.
    world.SetFixedDeltaTime(kFrame);
    InstallPhysics(world);
    InstallAudio(world, false);
    InstallAnimation(world);
    InstallVirtualCameras(world);

    // Built switched off and switched on together, as a scene load does:
    // every field is set before any Awake.
    SceneObject* level = world.CreateObject("Level");
    level->SetActive(false);

    ground = world.CreateObject("Ground", level);
    ground->SetLayer(kGroundLayer);
    // The box is 1 high and centred half a unit down, which puts its top at y = 0. It reaches 20
    // to each side, so there is room for targets at z = 10 or 12.
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {40, 1, 40};

    machine = world.CreateObject("Machine", level);
    machine->SetLayer(kMachineLayer);
    machine->SetPosition(kMachineAt);
    // Kinematic, so neither gravity nor a bomb made inside its capsule moves it.
    machine->AddComponent<PhysicsBody>()->isKinematic = true;
    auto* capsule = machine->AddComponent<CapsuleCollider>();
    capsule->height = 1.1f;
    capsule->center = {0, 0.55f, 0};
    machine->AddComponent<StillMachine>();
    animator = world.CreateObject("Model", machine)->AddComponent<AnimationController>();

    SceneObject* stickObject = world.CreateObject("Stick", level);
    stick = stickObject->AddComponent<HeldStick>();
    world.CreateObject("Input", level)->AddComponent<InputManager>()->joystick = stick;

    SceneObject* camObject = world.CreateObject("MainCamera", level);
    Camera* camera = camObject->AddComponent<Camera>();
    camObject->AddComponent<CameraBrain>();
    SceneObject* vcams = world.CreateObject("VCams", level);
    // Both cameras are children of the object the rig gets as its holder.
    playCam = world.CreateObject("PlayCam", vcams)->AddComponent<VirtualCamera>();
    radarCam = world.CreateObject("RadarCam", vcams)->AddComponent<VirtualCamera>();
    rig = world.CreateObject("CameraRig", level)->AddComponent<CameraRig>();
    rig->camera = camera;
    rig->vCamsHolder = vcams;
    rig->initialCam = playCam;

    SceneObject* held = world.CreateObject("SkillTemplates", level);
    // The templates are active themselves but sit under a parent that stays off, so they do not
    // run, while a copy made outside it does.
    held->SetActive(false);
    blastTemplate = world.CreateObject("Blast", held);
    blastTemplate->AddComponent<ParticleEffect>()->loop = false;
    bombTemplate = world.CreateObject("Bomb", held);
    bombTemplate->SetLayer(kSkillLayer);
    bombTemplate->AddComponent<PhysicsBody>();
    bombTemplate->AddComponent<SphereCollider>()->radius = 0.25f;
    Bomb* bomb = bombTemplate->AddComponent<Bomb>();
    bomb->meshRenderers.emplace_back(world.CreateObject("Shell", bombTemplate)->AddComponent<MeshRenderer>());
    bomb->defaultColor = {0.2f, 0.2f, 0.3f, 1};
    bomb->effectColor = {1, 0.35f, 0.3f, 1};
    bomb->radius = 2.5f;
    // Tiles and gates only: the ground, the machine and the bomb's own layer are left out. A test
    // that wants the bomb to find itself adds kSkillLayer.
    bomb->destructableMask = Bit(kTileLayer) | Bit(kGateLayer);
    bomb->bombEffect = blastTemplate;
    bomb->explodeSFX = OneClip("bomb_explode");
    bomb->throwerLayers = Bit(kMachineLayer);

    SceneObject* sonarObject = world.CreateObject("Sonar", level);
    sonarObject->SetLayer(kSkillLayer);
    // The sonar starts with no size and its collider off, so it touches nothing before a scan.
    sonarObject->SetLocalScale(Vec3::Zero());
    auto* volume = sonarObject->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->SetEnabled(false);
    auto* trigger = sonarObject->AddComponent<CustomTrigger>();
    trigger->layers = Bit(kPickupLayer) | Bit(kTileLayer);
    sonarObject->AddComponent<ParticleEffect>();
    sonar = sonarObject->AddComponent<Sonar>();
    sonar->maxScale = 10;
    sonar->durationToMaxScale = 1;
    sonar->playerTransform = machine;
    sonar->sonarTrigger = trigger;
    sonar->scanSFX = OneClip("radar_scan");

    timer = world.CreateObject("Timer", level);
    timerFill = timer->AddComponent<UiImage>();
    timer->SetActive(false);

    SceneObject* dispatcher = world.CreateObject("Skills", level);
    listener = dispatcher->AddComponent<SkillListener>();
    bombSkill = dispatcher->AddComponent<BombSkill>();
    bombSkill->skill_id = SkillKeys::Bomb_Skill;
    // For the bomb this becomes a count of flashes, with the fraction dropped: 3.9 gives 3 as
    // well, and 0.9 gives none.
    bombSkill->skillDuration = 3;
    bombSkill->bombPrefab = bombTemplate;
    bombSkill->playerTransform = machine;
    // From 0.3 at time 0 to 1 at time 1, so 0.65 halfway.
    bombSkill->scaleCurve = Curve::Linear(0, 0.3f, 1, 1);
    bombSkill->outDuration = 0.25f;
    radarSkill = dispatcher->AddComponent<RadarSkill>();
    radarSkill->skill_id = SkillKeys::Radar_Skill;
    radarSkill->skillDuration = 5;
    radarSkill->radarCamera = radarCam;
    radarSkill->sonar = sonar;
    highDig = dispatcher->AddComponent<HighDigSkill>();
    highDig->skill_id = SkillKeys::DigSpeed_Skill;
    highDig->skillDuration = 10;
    highDig->playerTransform = machine;
    highDig->skillTimerObject = timer;
    highDig->skillTimerImage = timerFill;
    highDig->speedBoostSFX = OneClip("speed_boost");

    // Wakes everything under the level except the templates and the timer, which are switched off
    // in their own right.
    level->SetActive(true);
  }

  Tile* TileAt(Vec3 at, float health = 300) {
    Tile* tile = MakeTile(health, 2, CollectableType::Gold, PickableType::None, at);
    // Without this layer neither the bomb's mask nor the sonar's trigger would pick the tile.
    tile->object()->SetLayer(kTileLayer);
    return tile;
  }
  Gate* GateAt(Vec3 at) {
    Gate* gate = MakeGate(5, at);
    gate->object()->SetLayer(kGateLayer);
    return gate;
  }
  // A bomb made where the test wants it, as a throw makes one.
  Bomb* BombAt(Vec3 at, int flashes = 3) {
    // Copies the template as it is now, so a test changes the template first. The skill has no
    // part in this: LastBomb does not return this bomb.
    SceneObject* copy = world.Instantiate(*bombTemplate, at, Quat::Identity());
    Bomb* bomb = copy->GetComponent<Bomb>();
    // Set before the next frame, ahead of any contact; 0 makes the bomb explode as it lands.
    bomb->timer = flashes;
    return bomb;
  }
  Bomb* LastBomb() const { return bombSkill->bomb.Get(); }
  bool Running() const { return listener->IsPerformingSkill(); }

  void Frame() { world.Tick(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Rounds to the nearest whole frame: 0.5 s is 32 frames, and less than half a frame is none.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  // Runs until `done` holds or `limit` seconds pass; the seconds it took.
  template <class F>
  float Until(F done, float limit) {
    // The condition is tested before the first frame, so one that already holds takes 0 s. The
    // result does not tell success from running out of time, so callers check the condition again.
    // The end can fall just past the limit: 0.1 s stops after 7 frames, at about 0.109.
    const double start = world.time();
    while (!done() && world.time() - start < limit) Frame();
    return static_cast<float>(world.time() - start);
  }
};

}  // namespace hd::test
