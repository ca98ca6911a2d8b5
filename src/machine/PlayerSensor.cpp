/*
 * Finds what the machine can dig, drives the dig animation, lands its strikes and collects
 * pick-ups. Update chooses the target with a ray and sets the animation's flag; HitTile comes
 * separately and strikes whatever lastTriggredTile holds by then. The two meet through that
 * reference, so it matters that StandDown keeps it while ForgetTarget clears it. Once levelEnded_
 * is set, both the search and the strikes stop.
 */
#include "machine/PlayerSensor.h"

#include "camera/CameraShake.h"
#include "core/AnimationController.h"
#include "core/OutlineHighlight.h"
#include "core/Physics.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/UiAnimation.h"
#include "core/UiPanel.h"
#include "core/World.h"
#include "digsite/IDestructable.h"
#include "digsite/Tile.h"
#include "energy/PlayerData.h"
#include "rewards/Pickable.h"
#include "shell/LevelManager.h"
#include "skills/PickableSkill.h"
#include "skills/SkillButton.h"
#include "skills/SkillKeys.h"
#include "skills/SkillListener.h"

namespace hd {

HD_COMPONENT(PlayerSensor, Behaviour) {
  type.Field("ignoreMask", &PlayerSensor::ignoreMask)
      .Field("tileRaycaster", &PlayerSensor::tileRaycaster)
      .Field("skillInventoryUI", &PlayerSensor::skillInventoryUI)
      .Method("HitTile", &PlayerSensor::HitTile);
}

namespace {

constexpr std::string_view kDiggingParameter = "Digging";

bool IsTarget(const SceneObject& o) {
  return o.GetComponent<Tile>() != nullptr || o.GetComponent<IDestructable>() != nullptr;
}

void SetOutline(SceneObject* o, bool on) {
  if (!o) return;
  // SetTarget asks for this every frame while a target is in view, so the outline is switched only
  // when its state differs.
  if (OutlineHighlight* outline = o->GetComponent<OutlineHighlight>())
    if (outline->enabled() != on) outline->SetEnabled(on);
}

}  // namespace

void PlayerSensor::Start() {
  started_ = true;
  Subscribe();
  Animator();
}

void PlayerSensor::OnEnable() {
  // Until Start has run, the subscribing is left to Start; only later enablings do it here.
  if (started_) Subscribe();
}

void PlayerSensor::OnDisable() { Unsubscribe(); }

void PlayerSensor::Subscribe() {
  if (LevelManager* levels = LevelManager::Instance.Get()) {
    // Start and OnEnable both lead here, so removing first leaves one subscription after a repeat,
    // not two.
    levels->OnLevelEnd.Remove(this, &PlayerSensor::OnLevelEnd);
    levels->OnLevelEnd.Add(this, &PlayerSensor::OnLevelEnd);
  }
}

void PlayerSensor::Unsubscribe() {
  if (LevelManager* levels = LevelManager::Instance.Get()) levels->OnLevelEnd.Remove(this, &PlayerSensor::OnLevelEnd);
}

void PlayerSensor::OnLevelEnd(bool /*won*/) {
  levelEnded_ = true;
  StandDown();
}

AnimationController* PlayerSensor::Animator() {
  // Looked up on first use and again for as long as none is found, then remembered.
  if (!animator_) animator_ = object()->GetComponentInChildren<AnimationController>();
  return animator_.Get();
}

bool PlayerSensor::HighDigRunning() const {
  const SkillListener* listener = SkillListener::instance.Get();
  if (!listener || !listener->IsPerformingSkill()) return false;
  const auto id = listener->GetRunningSkill_ID();
  // A listener that gives no skill id counts as no high-speed dig.
  return id && *id == SkillKeys::DigSpeed_Skill;
}

void PlayerSensor::Update() { InteractCurrentTile(); }

void PlayerSensor::InteractCurrentTile() {
  if (levelEnded_) {
    StandDown();
    return;
  }
  // Without machine data there is no energy to run out of.
  const PlayerData* data = PlayerData::instace.Get();
  // Only an energy of exactly 0 stops the dig: with 5 left the animation goes on, although a
  // strike costs 10.
  if (data && data->MachineEnergy == 0 && !HighDigRunning()) {
    StandDown();
    return;
  }

  const SceneObject* origin = tileRaycaster.Get();
  RaycastHit hit;
  // Trigger volumes (pick-ups, zones) are never targets and do not hide one.
  if (!origin || !Physics::Raycast(origin->position(), origin->forward(), hit, kReach, ~ignoreMask,
                                   QueryTriggerInteraction::Ignore)) {
    // A miss hides the outline but keeps lastTriggredTile, so a strike already swinging can still
    // land on it.
    StandDown();
    return;
  }
  SceneObject* struck = hit.collider ? hit.collider->object() : nullptr;
  if (struck && IsTarget(*struck)) {
    SetTarget(struck);
    SetDigging(true);
  } else {
    // Here the ray met something that cannot be dug. Unlike a miss, this drops the target, so a
    // strike already swinging hits no tile behind the obstacle.
    ForgetTarget();
    SetDigging(false);
  }
}

void PlayerSensor::SetTarget(SceneObject* hit) {
  SceneObject* current = lastTriggredTile.Get();
  // Only a different old target loses its outline; the same tile seen again keeps it without a
  // flicker.
  if (current != hit) SetOutline(current, false);
  lastTriggredTile = hit;
  SetOutline(hit, true);
}

void PlayerSensor::ForgetTarget() {
  SetOutline(lastTriggredTile.Get(), false);
  lastTriggredTile.Reset();
}

void PlayerSensor::StandDown() {
  SetOutline(lastTriggredTile.Get(), false);
  SetDigging(false);
}

void PlayerSensor::SetDigging(bool digging) {
  if (AnimationController* a = Animator()) a->SetBool(kDiggingParameter, digging);
}

void PlayerSensor::HitTile() {
  if (levelEnded_) return;
  PlayerData* data = PlayerData::instace.Get();
  // Strikes cost nothing while the high-speed dig runs, which is also what lifts the energy guard
  // in InteractCurrentTile.
  if (data && !HighDigRunning()) data->ReduceMachineEnergy(kStrikeCost);

  // Without a target the strike still costs its energy and shakes the camera.
  if (SceneObject* target = lastTriggredTile.Get()) {
    // Tile is tried first, so an object that is both takes one hit, through Tile.
    if (Tile* tile = target->GetComponent<Tile>()) {
      tile->HitTile(data ? data->DiggingPower : 0.0f);
    } else if (IDestructable* destructable = target->GetComponent<IDestructable>()) {
      destructable->Hit();
    }
  }

  if (CameraShake* shake = CameraShake::Instance.Get()) shake->ShakeCamera(0, 0);
}

// ---------------------------------------------------------------- pick-ups

void PlayerSensor::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.object();
  Pickable* pickable = o ? o->GetComponent<Pickable>() : nullptr;
  if (!pickable) return;
  pickable->Pick();
  // An ordinary pick-up is finished after Pick; a skill goes on to the inventory panel and the
  // delayed pulse.
  if (PickableSkill* skill = o->GetComponent<PickableSkill>()) {
    if (UiPanel* panel = skillInventoryUI.Get(); panel && !panel->Visible()) panel->Show();
    StartSequence(C_PickedToInventory(skill));
  }
}

TimedSequence PlayerSensor::C_PickedToInventory(Ref<PickableSkill> pickable) {
  // The skill's definition is read now: the pick-up may be gone by the pulse.
  const Ref<InventorySkillData> data = pickable ? pickable->data : Ref<InventorySkillData>();
  co_await WaitSeconds(kPulseDelay);
  if (data) {
    // By index: a pulse's hooks could switch buttons on or off.
    const std::vector<Ref<SkillButton>>& live = SkillButton::Live();
    for (size_t i = 0; i < live.size(); ++i) {
      SkillButton* button = live[i].Get();
      // Buttons that are gone, belong to another world or hold another skill are passed over. The
      // loop does not stop at a match, so two buttons with the same skill both pulse.
      if (!button || &button->world() != &world() || button->inventoryItem.data.Get() != data.Get()) continue;
      SceneObject& b = *button->object();
      // A button with its own UiAnimation plays that one; the others get the shared pulse.
      if (UiAnimation* pulse = b.GetComponent<UiAnimation>())
        pulse->Play();
      else
        PlayUiPulse(b);
    }
  }
  co_await WaitSeconds(kPulseDelay);
}

}  // namespace hd
