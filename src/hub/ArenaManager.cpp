/*
 * Reacts to the machine entering, staying in and leaving the hub's zones by driving cameras,
 * windows, input, the compass and PlayerData. The two shop zones share the helper steps, and each
 * exit must undo what its enter did, since no record of the current zone is kept here. The museum
 * moves the held bones from the ledger to the museum and then plays a delivery effect. The
 * charging pad first arms the charge on entry, then adds energy on each stay event, with
 * PlayerData deciding when it is complete.
 */
#include "hub/ArenaManager.h"

#include "camera/CameraRig.h"
#include "compass/CompassManager.h"
#include "core/ParticleEffect.h"
#include "core/SceneObject.h"
#include "core/Tween.h"
#include "core/TypeRegistry.h"
#include "core/UiButton.h"
#include "core/VirtualCamera.h"
#include "core/World.h"
#include "energy/PlayerData.h"
#include "hub/MuseumManager.h"
#include "machine/FloatingJoystick.h"
#include "rewards/CollectablesManager.h"
#include "rewards/CurrencyManager.h"
#include "shell/LevelManager.h"
#include "shell/PlayerPrefKeys.h"

namespace hd {

// The zone triggers are bound to these handlers in scene data, so a registered name and the scene
// data have to change together.
HD_COMPONENT(ArenaManager, Behaviour) {
  type.Field("upgradeModeCam", &ArenaManager::upgradeModeCam)
      .Field("storeModeCam", &ArenaManager::storeModeCam)
      .Field("musuemModeCam", &ArenaManager::musuemModeCam)
      .Field("machineUpgradeCards", &ArenaManager::machineUpgradeCards)
      .Field("StoreWindow", &ArenaManager::StoreWindow)
      .Field("playerTransform", &ArenaManager::playerTransform)
      .Field("statueTransform", &ArenaManager::statueTransform)
      .Field("upgradeZoneTransform", &ArenaManager::upgradeZoneTransform)
      .Field("storeZoneTransform", &ArenaManager::storeZoneTransform)
      .Field("chargingAmount", &ArenaManager::chargingAmount)
      .Field("chargingParticleSystem", &ArenaManager::chargingParticleSystem)
      .Field("skillButtons", &ArenaManager::skillButtons)
      .Field("museumManager", &ArenaManager::museumManager)
      .Method("OnEnterUpgradeMode", &ArenaManager::OnEnterUpgradeMode)
      .Method("OnExitUpgradeMode", &ArenaManager::OnExitUpgradeMode)
      .Method("OnEnterMusuem", &ArenaManager::OnEnterMusuem)
      .Method("OnExitMusuem", &ArenaManager::OnExitMusuem)
      .Method("OnEnterStoreMode", &ArenaManager::OnEnterStoreMode)
      .Method("OnExitStoreMode", &ArenaManager::OnExitStoreMode)
      .Method("OnEnterChargingStation", &ArenaManager::OnEnterChargingStation)
      .Method("OnStayChargingStation", &ArenaManager::OnStayChargingStation)
      .Method("OnExitChargingStation", &ArenaManager::OnExitChargingStation);
}

// ---------------------------------------------------------------- shared steps

void ArenaManager::SetPriority(const Ref<VirtualCamera>& cam, int priority) {
  if (VirtualCamera* c = cam.Get()) c->priority = priority;
}

FloatingJoystick* ArenaManager::Joystick() const {
  // Switched off while input is off, so looked for among inactive objects too.
  return world().FindFirst<FloatingJoystick>(true);
}

void ArenaManager::SetJoystickRunning(bool running) const {
  // Sets the stick's own running flag; nothing happens if no stick is found.
  if (FloatingJoystick* stick = Joystick()) stick->running = running;
}

void ArenaManager::Park(const SceneObject* spot) const {
  SceneObject* machine = playerTransform.Get();
  Tweens* tweens = world().Get<Tweens>();
  // Without a machine, a spot or the tween service the machine stays where it is.
  if (!machine || !spot || !tweens) return;
  // All three at once, with the service's default ease (a quadratic ease-out).
  const Vec3 at = spot->position();
  // Only X and Z are moved, so the machine keeps its height: from (2, 0.5, 8) to a spot at (5, 0,
  // 3) it ends at (5, 0.5, 3), turned to a Y angle of 0.
  tweens->MoveX(machine, at.x, kParkDuration);
  tweens->MoveZ(machine, at.z, kParkDuration);
  tweens->RotateY(machine, 0, kParkDuration);
}

void ArenaManager::HideNextButton() const {
  LevelManager* levels = LevelManager::Instance.Get();
  if (levels && levels->isNextButtonActive()) levels->HideNextLevelButton();
}

void ArenaManager::ShowNextButtonAtTarget() const {
  const MuseumManager* museum = museumManager.Get();
  // Holding 9 of 10 target bones keeps the button hidden, 10 of 10 shows it. The exits decide by
  // this count because entering a shop hides the button without remembering whether it was
  // visible.
  if (!museum || museum->currentBones < museum->targetBones) return;
  if (LevelManager* levels = LevelManager::Instance.Get()) levels->ShowNextLevelButton();
}

void ArenaManager::SetSkillButtons(bool interactable) const {
  for (const Ref<UiButton>& button : skillButtons)
    if (UiButton* b = button.Get()) b->SetInteractable(interactable);
}

// ---------------------------------------------------------------- upgrade zone

void ArenaManager::OnEnterUpgradeMode() {
  SetPriority(upgradeModeCam, kZonePriority);
  if (SceneObject* cards = machineUpgradeCards.Get()) cards->SetActive(true);
  HideNextButton();
  // Input stops before the glide begins, so that steering does not work against the parking
  // tweens.
  SetJoystickRunning(false);
  Park(upgradeZoneTransform.Get());
}

void ArenaManager::OnExitUpgradeMode() {
  // Priority 0 is below the rig's 10, which gives the view back to the rig.
  SetPriority(upgradeModeCam, 0);
  if (SceneObject* cards = machineUpgradeCards.Get()) cards->SetActive(false);
  if (CameraRig* rig = CameraRig::Instance.Get()) rig->ForceLookDirection(0);
  ShowNextButtonAtTarget();
  SetJoystickRunning(true);
}

// ---------------------------------------------------------------- store zone

void ArenaManager::OnEnterStoreMode() {
  SetPriority(storeModeCam, kZonePriority);
  if (SceneObject* window = StoreWindow.Get()) window->SetActive(true);
  // The skill buttons stay unusable while the store is open; OnExitStoreMode enables them again.
  SetSkillButtons(false);
  HideNextButton();
  SetJoystickRunning(false);
  Park(storeZoneTransform.Get());
}

void ArenaManager::OnExitStoreMode() {
  // Enables every skill button in the list, whatever its state was before the store was entered.
  SetSkillButtons(true);
  SetPriority(storeModeCam, 0);
  if (CameraRig* rig = CameraRig::Instance.Get()) rig->ForceLookDirection(0);
  SetJoystickRunning(true);
  ShowNextButtonAtTarget();
  if (SceneObject* window = StoreWindow.Get()) window->SetActive(false);
}

// ---------------------------------------------------------------- museum zone

void ArenaManager::OnEnterMusuem() {
  // The camera changes even when no bones are held. Unlike the shops, the museum neither parks the
  // machine nor stops the stick.
  SetPriority(musuemModeCam, kZonePriority);
  PrefsStore& prefs = world().prefs();
  const int32_t bones = prefs.Get("Bone", 0);
  // With nothing to hand over, the transfer, the flush and the flying pieces are all skipped.
  if (bones <= 0) return;
  // The amount is read once and used for both sides: with 3 bones held, the museum is given 3 and
  // the ledger is asked to deduct 3.
  if (MuseumManager* museum = museumManager.Get()) museum->AddBones(bones);
  if (CurrencyManager* ledger = CurrencyManager::Instance.Get()) ledger->DeductCurrency("Bone", bones);
  // The museum has written the bones it now holds; made durable together
  // with the deduction, a crash can neither lose them nor hand them out twice.
  prefs.Flush();
  const SceneObject* machine = playerTransform.Get();
  // Purely visual and done after the transfer, so the bones are counted even if no pieces can fly.
  // The number of pieces is fixed at kDeliveryPieces, whether 1 bone or 50 were delivered.
  if (CollectablesManager* collectables = CollectablesManager::instance.Get(); collectables && machine)
    collectables->SpawnCollectables(machine->position(), statueTransform.Get(), kDeliverySpread, kDeliveryPieces,
                                    CollectableType::Bone);
}

void ArenaManager::OnExitMusuem() {
  SetPriority(musuemModeCam, 0);
  const PlayerData* data = PlayerData::instace.Get();
  // An empty machine sends the compass to the station as it leaves, in the tutorial or not.
  // ClampEnergy yields exactly 0, so equality is enough.
  if (data && data->MachineEnergy == 0)
    if (CompassManager* compass = CompassManager::instace.Get()) compass->LookAt(TargetType::GasStation);
}

// ---------------------------------------------------------------- charging pad

void ArenaManager::OnEnterChargingStation() {
  // Has to come before the stay steps: without the charging flag, reaching capacity would neither
  // pulse the gauge nor save the level.
  if (PlayerData* data = PlayerData::instace.Get()) data->SetChargingState();
}

void ArenaManager::OnStayChargingStation() {
  PlayerData* data = PlayerData::instace.Get();
  if (!data) return;
  // The level is read from the store on every step, so a stored upgrade counts from the next one.
  // Level 4 adds 0.12; with a chargingAmount of 0.5, each step gives 0.62.
  const float boost = static_cast<float>(world().prefs().Get(PlayerPrefKeys::CurrentCapacityLevel, 0)) * kChargePerUpgrade;
  // The amount is per event and not scaled by frame time, so the charging speed follows how often
  // the stay event arrives.
  data->IncreaseMachineEnergy(boost + chargingAmount);
  ParticleEffect* particles = chargingParticleSystem.Get();
  if (!particles) return;
  // Checked after the increase, so the step that fills the machine also stops the particles. The
  // clamp sets energy to the capacity itself, which makes the comparison exact.
  if (data->MachineEnergy != data->MachineEnergyCapacity)
    particles->Play();
  else
    particles->Stop();
}

void ArenaManager::OnExitChargingStation() {
  // Needed when the machine leaves before it is full, as the last stay step has left the particles
  // playing.
  if (ParticleEffect* particles = chargingParticleSystem.Get()) particles->Stop();
}

}  // namespace hd
