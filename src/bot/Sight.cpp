/*
 * Reads the running game once per Look and leaves plain values for the bot to decide on. Look
 * checks first whether the scene is a new one, gathers its objects again when due, then reads
 * machine, stick and dig site in that order, because the dig site needs the power and the sensor's
 * tile found just before. Events come from comparing each entry's stored state with the present
 * one, so entries must outlive a single look. The `changed` flag tells of targets that came or
 * went.
 */
#include "bot/Sight.h"

#include <cmath>

#include "bot/ColliderBounds.h"
#include "core/AnimationController.h"
#include "core/Camera.h"
#include "core/Physics.h"
#include "core/RectTransform.h"
#include "core/SceneObject.h"
#include "core/UiButton.h"
#include "core/UiCanvas.h"
#include "core/UiGraphic.h"
#include "core/UiPanelGroup.h"
#include "core/UiRaycast.h"
#include "core/World.h"
#include "digsite/Gate.h"
#include "digsite/Tile.h"
#include "energy/EnergyStation.h"
#include "energy/PlayerData.h"
#include "machine/FloatingJoystick.h"
#include "machine/InputManager.h"
#include "machine/PlayerSensor.h"
#include "machine/RigidPlayerController.h"
#include "rewards/Pickable.h"
#include "rewards/PickableBone.h"
#include "shell/LevelManager.h"
#include "shell/PlayerPrefKeys.h"
#include "util/CustomTrigger.h"

namespace hd {
namespace {

// Lists are gathered again this often: pick-ups appear when a level's
// restore runs, and a scene may switch whole groups on later.
constexpr double kGatherSeconds = 2;

// Drops the height: world x and z become the Vec2's x and y.
Vec2 Ground(const Vec3& v) { return {v.x, v.z}; }

// In these helpers a tile goes before a gate, and with neither the target has no health and is not
// alive.
float TargetHealth(const Tile* tile, const Gate* gate) {
  if (tile) return tile->curHealth;
  return gate ? static_cast<float>(gate->currentHealth) : 0.0f;
}

bool TargetAlive(const Tile* tile, const Gate* gate) {
  if (tile) return !tile->IsDead() && tile->object()->activeInHierarchy();
  return gate && !gate->IsDestroyed() && gate->object()->activeInHierarchy();
}

Collider* ColliderOf(const SceneObject* o) { return o ? o->GetComponent<Collider>() : nullptr; }

// A scene's first frames run its restore (tiles switched off, pick-ups
// made): what changes then was never done in play.
constexpr int kSettleFrames = 5;

}  // namespace

// Each strike takes `power` off a tile but 1 off a gate, so health 10 at power 4 needs 3 strikes
// on a tile and 10 on a gate. The small deduction absorbs float error: a quotient of 3.00001 still
// gives 3, not 4. Without power a tile is counted like a gate, which avoids dividing by zero.
int Sight::StrikesFor(float health, float power, bool gate) {
  if (health <= 0) return 0;
  if (gate || power <= 0) return static_cast<int>(std::ceil(health));
  return static_cast<int>(std::ceil(health / power - 1e-4f));
}

// Asks what lies topmost at the point. The button's own children count, since a label or icon may
// cover it; anything else on top, or nothing at all, means the tap would miss.
bool Sight::TapReaches(World& world, const SceneObject& button, Vec2 point) {
  const UiGraphic* top = UiRaycast(world, point);
  const SceneObject* o = top ? top->object() : nullptr;
  return o && (o == &button || o->IsChildOf(&button));
}

// Setting gatheredAt_ to -1 makes the same Look gather from the new scene, and the emptied target
// list lets Gather fill it anew.
void Sight::Forget() {
  targetEntries_.clear();
  pickupEntries_.clear();
  chargerVolumes_.clear();
  targets.clear();
  pickups.clear();
  chargers.clear();
  gatheredAt_ = -1;
  machine.Reset();
  sensorTarget.Reset();
}

void Sight::Look(World& world) {
  // Events and `changed` cover a single look, so a caller that skips one misses them.
  events = {};
  changed = false;
  LookAtLevel(world);
  if (gatheredAt_ < 0 || world.time() - gatheredAt_ >= kGatherSeconds) Gather(world);
  LookAtMachine();
  LookAtStick(world);
  LookAtDigSite();
}

void Sight::LookAtLevel(World& world) {
  Scene& scene = world.activeScene();
  // The first root's handle tells one load of a scene from another, so a level played again under
  // the same build index is still noticed. Generation 2 and index 7 pack to 2 * 2^32 + 7; a scene
  // without roots has key 0.
  uint64_t key = 0;
  if (!scene.roots().empty()) {
    const Handle h = scene.roots().front()->handle();
    key = (static_cast<uint64_t>(h.generation) << 32) | h.index;
  }
  if (key != sceneKey || scene.buildIndex != buildIndex) {
    Forget();
    sceneKey = key;
    buildIndex = scene.buildIndex;
    sceneFrames_ = 0;
  }
  ++sceneFrames_;
  currentLevel = world.prefs().Get(PlayerPrefKeys::CurrentLevel, 1);
  cash = world.prefs().Get("Cash", 0);
  gem = world.prefs().Get("Gem", 0);
  bone = world.prefs().Get("Bone", 0);

  // Cleared before the early returns below, so a missing manager or panel reads as not loading and
  // no button.
  loading = false;
  nextButtonShown = false;
  const LevelManager* levels = LevelManager::Instance.Get();
  if (!levels) return;
  lastLevelIndex = levels->lastLevelIndex;
  if (const UiPanelGroup* screen = levels->loadingScreenUIEG.Get()) loading = screen->Visible();
  const UiPanel* panel = levels->nextLevelUIE.Get();
  // A panel still animating is passed over: its rectangle may be on the move, and a point taken
  // now could miss it.
  if (!panel || !levels->isNextButtonActive() || panel->IsAnimating()) return;
  const UiButton* button = panel->object()->GetComponent<UiButton>();
  const RectTransform* rect = panel->object()->GetComponent<RectTransform>();
  if (!button || !rect || !button->IsInteractable()) return;
  const ScreenRect r = rect->GetScreenRect();
  nextButtonPoint = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  // The point is the button's centre, and it counts as shown only if a tap there would land on it.
  nextButtonShown = r.width > 0 && r.height > 0 && TapReaches(world, *panel->object(), nextButtonPoint);
}

void Sight::Gather(World& world) {
  gatheredAt_ = world.time();
  // Tiles and gates keep their entries for the scene's life: their health
  // is compared frame to frame to count strikes.
  if (targetEntries_.empty()) {
    // Taken once, with their present health and state as the base, so the first comparison finds
    // no strike or destruction that did not happen.
    for (Tile* t : world.FindAll<Tile>(true))
      targetEntries_.push_back({t, nullptr, t->curHealth, TargetAlive(t, nullptr), t->pickableType != PickableType::None});
    for (Gate* g : world.FindAll<Gate>(true))
      targetEntries_.push_back({nullptr, g, static_cast<float>(g->currentHealth), TargetAlive(nullptr, g), false});
  }
  for (Pickable* p : world.FindAll<Pickable>()) {
    // Known pick-ups keep their entry and with it their last state. New ones start as not
    // available, so they cannot count as picked before they have been seen available.
    bool known = false;
    for (const PickupEntry& e : pickupEntries_) known = known || e.pickable == p;
    if (!known) pickupEntries_.push_back({p, false});
  }
  // Chargers have no state to compare and are simply listed anew. A station without a trigger, or
  // whose trigger has no collider, is left out.
  chargerVolumes_.clear();
  for (EnergyStation* s : world.FindAll<EnergyStation>()) {
    const CustomTrigger* trigger = s->trigger.Get();
    if (Collider* c = ColliderOf(trigger ? trigger->object() : nullptr)) chargerVolumes_.push_back(c);
  }
}

// Needs controller and player data both. The sensor fields are cleared before the early return so
// that no old target is left when the machine is missing.
void Sight::LookAtMachine() {
  const RigidPlayerController* controller = RigidPlayerController::Instance.Get();
  const PlayerData* data = PlayerData::instace.Get();
  hasMachine = controller && data && controller->isActiveAndEnabled();
  sensorTarget.Reset();
  sensorHeld_.Reset();
  digging = false;
  if (!hasMachine) return;
  const SceneObject* m = controller->object();
  machine = const_cast<SceneObject*>(m);
  machineAt = Ground(m->position());
  machineY = m->position().y;
  const Vec2 f = Ground(m->forward()).Normalized();
  // Keeps the last facing if the forward axis points straight up or down and has no direction on
  // the ground.
  if (f != Vec2{}) facing = f;
  groundLayers = controller->groundLayers;
  if (const CapsuleCollider* body = m->GetComponent<CapsuleCollider>()) {
    const Vec3 s = m->lossyScale();
    // The wider of the two ground axes counts: radius 0.5 at scale (1.2, 1, 0.8) gives 0.6.
    // Without a capsule the earlier radius stays.
    machineRadius = std::fabs(body->radius) * std::max(std::fabs(s.x), std::fabs(s.z));
  }
  energy = data->MachineEnergy;
  capacity = data->MachineEnergyCapacity;
  power = data->DiggingPower;
  strikeCost = PlayerSensor::kStrikeCost;
  if (const PlayerSensor* sensor = m->GetComponent<PlayerSensor>()) {
    SceneObject* t = sensor->lastTriggredTile.Get();
    // Held even if the target has just died, so that LookAtDigSite can still count the strike that
    // finished it. sensorTarget below takes living targets only.
    sensorHeld_ = t;
    const Tile* tile = t ? t->GetComponent<Tile>() : nullptr;
    const Gate* gate = t ? t->GetComponent<Gate>() : nullptr;
    if (t && TargetAlive(tile, gate)) sensorTarget = t;
  }
  if (const AnimationController* anim = m->GetComponentInChildren<AnimationController>())
    digging = sensorTarget && anim->GetBool("Digging");
}

void Sight::LookAtStick(World& world) {
  stickLive = stickHeld = false;
  const InputManager* manager = InputManager::Instance.Get();
  const auto* stick = manager ? dynamic_cast<const FloatingJoystick*>(manager->joystick.Get()) : nullptr;
  // The manager switches input by switching the stick's object.
  if (stick && stick->isActiveAndEnabled() && stick->running) {
    stickLive = true;
    stickHeld = stick->joystickEnabled;
    const RectTransform* ring = stick->ring.Get();
    const UiCanvas* canvas = stick->canvas.Get();
    // The ring's size is in canvas units: 200 wide at a scale of 1.5 gives a radius of 150 pixels.
    // Without a ring it is 0.
    stickRadiusPixels = ring ? ring->size().x * 0.5f * (canvas ? canvas->ScaleFactor() : 1.0f) : 0.0f;
  }
  if (const Camera* cam = Camera::Main(world)) {
    const SceneObject* c = cam->object();
    const Vec2 r = Ground(c->right()).Normalized(), f = Ground(c->forward()).Normalized();
    // Right and forward are flattened to the ground and made unit length, so a tilted camera does
    // not shorten them.
    if (r != Vec2{}) camRight = r;
    // A camera looking straight down steers "up" along its own up axis.
    camForward = f != Vec2{} ? f : Ground(c->up()).Normalized();
  }
}

// Rebuilds the public lists from the entries and counts what changed since the last look. Stored
// states are updated even before the scene has settled, so what its restore does becomes the base
// and is not counted later.
void Sight::LookAtDigSite() {
  const bool settled = sceneFrames_ > kSettleFrames;
  targets.clear();
  hiddenPickups = 0;
  for (TargetEntry& e : targetEntries_) {
    const Tile* tile = e.tile.Get();
    const Gate* gate = e.gate.Get();
    if (!tile && !gate) {
      // The object itself is gone. This reports a change once, as the entry is then no longer
      // alive, and adds nothing to the destroyed counts.
      if (e.alive) changed = true;
      e.alive = false;
      continue;
    }
    const float health = TargetHealth(tile, gate);
    const bool alive = TargetAlive(tile, gate);
    const SceneObject* o = tile ? tile->object() : gate->object();
    if (settled) {
      // Health lost counts as a strike just for the target the sensor holds, and as one however
      // large the drop.
      if (health < e.lastHealth && sensorHeld_ == o) ++events.strikes;
      if (e.alive && !alive) ++(tile ? events.tilesDestroyed : events.gatesDestroyed);
    }
    // Reported during the settling frames too, since the navigator's grid must follow what the
    // restore switches off.
    if (e.alive != alive) changed = true;
    e.lastHealth = health;
    e.alive = alive;
    if (!alive) continue;
    // Counted before the collider check: a standing tile with its collider off still hides its
    // pick-up, though it is not listed as a target.
    hiddenPickups += e.hides ? 1 : 0;
    const Collider* c = ColliderOf(o);
    if (!c || !c->isActiveAndEnabled()) continue;
    targets.push_back({const_cast<SceneObject*>(o), Footprint(WorldBounds(*c)), StrikesFor(health, power, gate != nullptr),
                       gate != nullptr});
  }

  pickups.clear();
  for (PickupEntry& e : pickupEntries_) {
    const Pickable* p = e.pickable.Get();
    const SceneObject* o = p ? p->object() : nullptr;
    // A pick-up inside a standing tile is there but cannot be touched yet.
    const Collider* c = o ? o->GetComponentInChildren<Collider>() : nullptr;
    const bool available = o && o->activeInHierarchy() && c && c->enabled();
    // Going from available to not is taken as picked up, whether the object was destroyed,
    // switched off or lost its collider.
    if (settled && e.available && !available) ++events.picked;
    e.available = available;
    if (available) pickups.push_back({const_cast<SceneObject*>(o), Ground(o->position()), dynamic_cast<const PickableBone*>(p) != nullptr});
  }

  // Volumes were gathered earlier, so each is checked again here and listed only while its
  // collider is active.
  chargers.clear();
  for (const Ref<Collider>& v : chargerVolumes_)
    if (const Collider* c = v.Get(); c && c->isActiveAndEnabled())
      chargers.push_back({c->object(), Footprint(WorldBounds(*c)), false});
}

}  // namespace hd
