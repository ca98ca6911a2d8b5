#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class FloatingJoystick;
class MuseumManager;
class ParticleEffect;
class SceneObject;
class UiButton;
class VirtualCamera;

// The reactions to the hub's four zones: the upgrade shop, the skill store,
// the museum and the charging pad. Each handler is bound in scene data to
// the enter, stay or exit event of its zone's trigger volume; which zone the
// machine is in is known only to the volumes.
//
// Entering a shop zone opens the shop, raises the zone's camera above the
// rig's, hides the next-level button, stops the stick and parks the machine
// on the zone's spot; leaving undoes it. Entering the museum hands over every
// bone held; standing on the pad charges the machine step by step.
class ArenaManager : public Behaviour {
 public:
  static constexpr int kZonePriority = 11;          // above the camera rig's 10
  static constexpr float kParkDuration = 0.5f;      // seconds of the glide onto a spot
  static constexpr float kChargePerUpgrade = 0.03f;  // energy per stay step per capacity upgrade
  static constexpr int kDeliveryPieces = 10;        // bone pieces that fly to the statue
  static constexpr float kDeliverySpread = 0.1f;

  Ref<VirtualCamera> upgradeModeCam;
  Ref<VirtualCamera> storeModeCam;
  Ref<VirtualCamera> musuemModeCam;
  Ref<SceneObject> machineUpgradeCards;
  Ref<SceneObject> StoreWindow;
  Ref<SceneObject> playerTransform;
  Ref<SceneObject> statueTransform;
  Ref<SceneObject> upgradeZoneTransform;
  Ref<SceneObject> storeZoneTransform;
  float chargingAmount = 0;  // energy per stay step on the pad, before the capacity bonus
  Ref<ParticleEffect> chargingParticleSystem;
  std::vector<Ref<UiButton>> skillButtons;
  Ref<MuseumManager> museumManager;

  void OnEnterUpgradeMode();
  void OnExitUpgradeMode();
  void OnEnterMusuem();
  void OnExitMusuem();
  void OnEnterStoreMode();
  void OnExitStoreMode();
  void OnEnterChargingStation();
  void OnStayChargingStation();
  void OnExitChargingStation();

 private:
  FloatingJoystick* Joystick() const;
  void SetJoystickRunning(bool running) const;
  void Park(const SceneObject* spot) const;
  void HideNextButton() const;
  void ShowNextButtonAtTarget() const;
  void SetSkillButtons(bool interactable) const;
  static void SetPriority(const Ref<VirtualCamera>& cam, int priority);
};

}  // namespace hd
