// The dig loop as a level lays it out: a save store, the machine data, a
// sensor with its forward ray and pick-up volume, the animated model whose
// dig clip strikes through DigEventTrigger, and tiles or gates in front.
#pragma once
#include "MachineFixture.h"

#include "camera/CameraShake.h"
#include "core/AnimationController.h"
#include "core/OutlineHighlight.h"
#include "core/VirtualCamera.h"
#include "digsite/Gate.h"
#include "digsite/Tile.h"
#include "energy/PlayerData.h"
#include "machine/DigEventTrigger.h"
#include "machine/PlayerSensor.h"
#include "shell/SaveManager.h"
#include "skills/Skill.h"
#include "skills/SkillKeys.h"
#include "skills/SkillListener.h"

namespace hd::test {

inline constexpr float kStrikeTime = 0.3f;  // into the 0.5 s dig clip

// A skill that runs until told to stop, as the high-speed dig runs for its time.
struct HeldSkill : Skill {
  void Perform() override { SkillListener::instance->SwitchListnerState(false); }
  void End() { SkillListener::instance->SwitchListnerState(true); }
};

class SensorTest : public MachineTest {
 protected:
  SensorTest() {
    Log::SetEcho(false);
    SceneObject* level = Holder("Level");
    level->AddComponent<SaveManager>();
    SceneObject* skills = world.CreateObject("Skills", level);
    skills->AddComponent<SkillListener>();
    highDig = skills->AddComponent<HeldSkill>();
    highDig->skill_id = SkillKeys::DigSpeed_Skill;
    vcam = world.CreateObject("VCam", level)->AddComponent<VirtualCamera>();
    SceneObject* shakeObject = world.CreateObject("CameraShake", level);
    shakeObject->AddComponent<CameraShake>()->cam = vcam->object();
    level->SetActive(true);

    SceneObject* machine = Holder("Machine");
    machine->SetLayer(kMachineLayer);
    data = machine->AddComponent<PlayerData>();
    auto* body = machine->AddComponent<PhysicsBody>();
    body->isKinematic = true;
    auto* volume = machine->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.8f;
    volume->center = {0, 0.5f, 0};
    SceneObject* ray = world.CreateObject("TileRaycaster", machine);
    ray->SetLocalPosition({0, 0.5f, 0});
    sensor = machine->AddComponent<PlayerSensor>();
    sensor->tileRaycaster = ray;
    sensor->ignoreMask = 1u << kMachineLayer;

    SceneObject* model = world.CreateObject("Model", machine);
    animator = model->AddComponent<AnimationController>();
    animator->parameters = {{"Digging", false}};
    AnimationClipData dig;
    dig.name = "dig";
    dig.length = 0.5f;
    dig.events = {{kStrikeTime, "OnDig", 0, 0, ""}};
    animator->clips = {dig};
    animator->states = {{"Idle", "", 1}, {"Dig", "dig", 1}};
    animator->transitions = {{"Idle", "Dig", "Digging", true, false, 1}, {"Dig", "Idle", "Digging", false, false, 1}};
    model->AddComponent<DigEventTrigger>();
    machine->SetActive(true);
    Frame();
  }

  // A 1 x 1 x 1 tile (or gate) whose near face is `distance` ahead of the ray.
  Tile* AddTile(float distance, float health = 300, float x = 0) {
    SceneObject* o = Box("Tile", {x, 0.5f, distance + 0.5f}, {1, 1, 1});
    o->AddComponent<OutlineHighlight>();
    Tile* t = o->AddComponent<Tile>();
    t->health = health;
    return t;
  }
  Gate* AddGate(float distance, int health) {
    SceneObject* o = Box("Gate", {0, 0.5f, distance + 0.5f}, {1, 1, 1});
    o->AddComponent<OutlineHighlight>();
    Gate* g = o->AddComponent<Gate>();
    g->health = health;
    return g;
  }
  static bool Outlined(const Behaviour* target) {
    return target->object()->GetComponent<OutlineHighlight>()->enabled();
  }
  bool Digging() const { return animator->GetBool("Digging"); }
  SceneObject* Target() const { return sensor->lastTriggredTile.Get(); }
  // Runs until the dig clip's next strike has landed (at most two seconds).
  void UntilStrike() {
    const float before = data->MachineEnergy;
    for (int i = 0; i < 100 && data->MachineEnergy == before; ++i) Frame();
  }

  PlayerData* data = nullptr;
  PlayerSensor* sensor = nullptr;
  AnimationController* animator = nullptr;
  HeldSkill* highDig = nullptr;
  VirtualCamera* vcam = nullptr;
};

}  // namespace hd::test
