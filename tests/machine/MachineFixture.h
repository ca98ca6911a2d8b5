// A headless world with the services the machine runs on, and helpers that
// build the machine's pieces in code the way a level scene lays them out.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/Camera.h"
#include "core/Input.h"
#include "core/Log.h"
#include "core/Physics.h"
#include "core/RectTransform.h"
#include "core/SceneObject.h"
#include "core/SoundPlayer.h"
#include "core/UiCanvas.h"
#include "core/UiImage.h"
#include "core/World.h"
#include "machine/FloatingJoystick.h"
#include "machine/InputManager.h"
#include "machine/RigidPlayerController.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/InstallAudio.h"
#include "platform/input/InstallInput.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/store/PrefsStores.h"
#include "platform/ui/UiSystem.h"
#include "platform/vcam/VirtualCameras.h"

namespace hd::test {

inline bool Near(Vec2 a, Vec2 b, float tol = 1e-4f) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; }
inline bool Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

inline constexpr int kGroundLayer = 8;
inline constexpr int kMachineLayer = 10;
inline constexpr uint32_t kGroundMask = 1u << kGroundLayer;

class MachineWorld {
 public:
  static constexpr float kFrame = 1.0f / 50;  // one physics step per frame

  MachineWorld() {
    Log::SetEcho(false);
    Log::Clear();
    Physics::gravity = {0, -9.81f, 0};
    Physics::queriesHitTriggers = true;
    prefs = std::make_shared<MemoryPrefsStore>();
    world.SetPrefs(prefs);
    world.SetScreenSize({1080, 1920});
    world.SetFixedDeltaTime(kFrame);
    input = InstallInput(world);
    InstallUi(world);
    InstallPhysics(world);
    InstallAudio(world, false);
    InstallAnimation(world);
    InstallVirtualCameras(world);
  }

  // Objects made under a switched-off holder and switched on together, as a
  // scene load does: every field is set before any Awake.
  SceneObject* Holder(const std::string& name) {
    SceneObject* o = world.CreateObject(name);
    o->SetActive(false);
    return o;
  }

  SceneObject* Box(const std::string& name, Vec3 position, Vec3 size, int layer = 0, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->SetPosition(position);
    o->SetLayer(layer);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  // Ground whose top is at y = 0, 80 wide and long about the origin.
  SceneObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {80, 1, 80}, kGroundLayer); }

  // A camera looking along +z and the floating stick over the whole screen:
  // a 200 x 200 ring, its knob inside, under a canvas of scale 1.
  FloatingJoystick* Stick() {
    camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->object()->SetPosition({0, 5, -8});
    SceneObject* root = Holder("UI");
    canvas = root->AddComponent<UiCanvas>();
    canvas->scaleMode = UiScaleMode::ConstantPixelSize;
    SceneObject* area = world.CreateObject("Stick", root);
    auto* areaRect = area->AddComponent<RectTransform>();
    areaRect->SetAnchors({0, 0}, {1, 1});
    areaRect->sizeDelta = {0, 0};
    SceneObject* ringObject = world.CreateObject("Ring", area);
    auto* ring = ringObject->AddComponent<RectTransform>();
    ring->SetAnchors({0, 0}, {0, 0});
    ring->sizeDelta = {200, 200};
    ringObject->AddComponent<UiImage>()->raycastTarget = false;
    SceneObject* knobObject = world.CreateObject("Knob", ringObject);
    auto* knob = knobObject->AddComponent<RectTransform>();
    knob->sizeDelta = {80, 80};
    knobObject->AddComponent<UiImage>()->raycastTarget = false;
    stick = area->AddComponent<FloatingJoystick>();
    stick->ring = ring;
    stick->knob = knob;
    stick->deadZone = 0.05f;
    stick->cam = camera;

    SceneObject* managerObject = world.CreateObject("InputManager", root);
    inputManager = managerObject->AddComponent<InputManager>();
    inputManager->joystick = stick;
    root->SetActive(true);
    return stick;
  }

  // The hovering machine at `at`, facing +z: a body held up by the spring
  // (no built-in gravity, no tipping), its capsule, the two probes (the
  // ahead probe 1.2 in front) and the two engine sounds.
  RigidPlayerController* Machine(Vec3 at = {0, 0.6f, 0}) {
    SceneObject* root = Holder("Machine");
    root->SetLayer(kMachineLayer);
    root->SetPosition(at);
    body = root->AddComponent<PhysicsBody>();
    body->useGravity = false;
    body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1;
    capsule->center = {0, 0.4f, 0};
    SceneObject* groundProbe = world.CreateObject("GroundProbe", root);
    groundProbe->SetLocalPosition({0, 0.5f, 0});
    SceneObject* aheadProbe = world.CreateObject("AheadProbe", root);
    aheadProbe->SetLocalPosition({0, 0.5f, 1.2f});
    auto* idle = world.CreateObject("Idle", root)->AddComponent<SoundPlayer>();
    idle->clip = "engine_idle";
    idle->loop = true;
    auto* run = world.CreateObject("Run", root)->AddComponent<SoundPlayer>();
    run->clip = "engine_run";
    run->loop = true;

    controller = root->AddComponent<RigidPlayerController>();
    controller->groundLayers = kGroundMask;
    controller->groundRaycasterTransform = groundProbe;
    controller->futureGroundRaycasterTransform = aheadProbe;
    controller->tractorIdleSFX = idle;
    controller->tractorMoveSFX = run;
    controller->lerpInDuration = 0.4f;
    controller->lerpOutDuration = 0.2f;
    controller->playerTransform = root;
    root->SetActive(true);
    return controller;
  }

  void Frame() { world.Tick(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Puts a finger down at `at` and moves it by `by` pixels the next frame.
  void Drag(Vec2 at, Vec2 by) {
    input->FeedPointerDown(at);
    Frame();
    input->FeedPointerMove(at + by);
    Frame();
  }
  void Release() {
    input->FeedPointerUp();
    Frame();
  }

  World world;
  std::shared_ptr<MemoryPrefsStore> prefs;
  Input* input = nullptr;
  Camera* camera = nullptr;
  UiCanvas* canvas = nullptr;
  FloatingJoystick* stick = nullptr;
  InputManager* inputManager = nullptr;
  RigidPlayerController* controller = nullptr;
  PhysicsBody* body = nullptr;
};

class MachineTest : public ::testing::Test, public MachineWorld {};

}  // namespace hd::test
