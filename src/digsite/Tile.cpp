#include "digsite/Tile.h"

#include <cmath>

#include "core/Log.h"
#include "core/Mathf.h"
#include "core/MeshRenderer.h"
#include "core/ParticleEffect.h"
#include "core/Physics.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "digsite/RockShrink.h"
#include "digsite/TileEase.h"
#include "digsite/TilesManager.h"
#include "rewards/CollectablesManager.h"
#include "rewards/CurrencyManager.h"
#include "rewards/Pickable.h"
#include "shell/SFXManager.h"
#include "shell/SaveManager.h"

namespace hd {
namespace {

constexpr float kEffectHeight = 0.5f;  // above the tile's origin

void PlaySFX(const SFXClip& clip) {
  if (SFXManager* sfx = SFXManager::Instance.Get()) sfx->PlayClip(clip);
}

SceneObject* TemplateFor(const TilesManager& manager, PickableType type) {
  switch (type) {
    case PickableType::RadarSkill: return manager.radarPrefab.Get();
    case PickableType::BombSkill: return manager.bombPrefab.Get();
    case PickableType::DidSpeedSkill: return manager.digSpeedPrefab.Get();
    case PickableType::Bone: return manager.bonePrefab.Get();
    default: return nullptr;
  }
}

// The pick-up's colliders, so that nothing touches it through a standing
// tile: the machine's sensor volume reaches a little way into the block.
void SetTouchable(const Pickable& pickup, bool touchable) {
  for (Collider* c : pickup.object()->GetComponentsInChildren<Collider>(true)) c->SetEnabled(touchable);
}

bool HidesSomething(PickableType type) {
  return type == PickableType::RadarSkill || type == PickableType::BombSkill ||
         type == PickableType::DidSpeedSkill || type == PickableType::Bone;
}

}  // namespace

HD_COMPONENT(Tile, Behaviour) {
  type.Field("health", &Tile::health)
      .Field("motionType", &Tile::motionType)
      .Field("tileEase", &Tile::tileEase)
      .Field("tileMeshRender", &Tile::tileMeshRender)
      .Field("brokenTile", &Tile::brokenTile)
      .Field("ExplosionForce", &Tile::ExplosionForce)
      .Field("TorqueForce", &Tile::TorqueForce)
      .Field("duration", &Tile::duration)
      .Field("explosionEffect", &Tile::explosionEffect)
      .Field("tileLayers", &Tile::tileLayers)
      .Field("collectableType", &Tile::collectableType)
      .Field("pickableType", &Tile::pickableType)
      .Field("gems", &Tile::gems)
      .Field("visualCollectablesAmount", &Tile::visualCollectablesAmount)
      .Field("actuallCollectablesAmount", &Tile::actuallCollectablesAmount)
      .Field("hitSFX", &Tile::hitSFX)
      .Field("layerDestructionSFX", &Tile::layerDestructionSFX)
      .Method("HitTile", &Tile::HitTile);
}

void Tile::Start() { Initialise(); }

void Tile::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  curHealth = health;
  // Without layers there is nothing to share out; the field stays finite.
  perLayerHP = tileLayers.empty() ? health : health / static_cast<float>(tileLayers.size());
}

void Tile::HitTile(float strength) {
  // A tile made and struck in the same frame has not started yet: without
  // its health it would die of any strike.
  Initialise();
  if (SceneObject* broken = brokenTile.Get(); broken && !broken->activeInHierarchy()) broken->SetActive(true);
  if (MeshRenderer* block = tileMeshRender.Get(); block && block->enabled()) {
    block->SetEnabled(false);
    // A pick-up already collected stays collected.
    Pickable* hidden = hiddenObject.Get();
    if (hidden && !hiddenObjectPicked_) hidden->object()->SetActive(true);
    WakeHiddenObject();  // in sight now: it floats and turns
  }
  // A dead tile still sinks and sounds under a late strike; only its death is not repeated.
  if (TileEase* ease = tileEase.Get()) ease->Hit();
  PlaySFX(hitSFX);
  DistrbuteDamageOnTile(strength);
}

void Tile::DistrbuteDamageOnTile(float power) {
  if (std::isnan(power)) power = 0;
  curHealth -= Mathf::Clamp(power, 0.0f, Mathf::Max(curHealth, 0.0f));

  std::vector<Ref<SceneObject>> rocks;
  bool effect = true;
  auto breakLayer = [&](TileLayer& layer) {
    if (layer.destroyed) return;
    rocks.insert(rocks.end(), layer.parts.begin(), layer.parts.end());
    ExplodeTileLayers(layer, effect);
    effect = false;
  };

  if (curHealth > 0) {
    // The layers the lost health has passed by now, as a whole number.
    const float passed = (health - curHealth) / perLayerHP;
    size_t n = 0;
    if (passed >= static_cast<float>(tileLayers.size())) n = tileLayers.size();
    else if (passed > 0) n = static_cast<size_t>(std::floor(passed));
    for (size_t i = 0; i < n; ++i) breakLayer(tileLayers[i]);
  } else {
    if (dead_) return;  // the tile dies once
    for (TileLayer& layer : tileLayers) breakLayer(layer);
  }
  // Nothing broke, nothing to shrink.
  if (!rocks.empty()) StartSequence(C_ExplodeRocks(std::move(rocks)));
  if (curHealth <= 0) OnTileDie();
}

void Tile::ExplodeTileLayers(TileLayer& layer, bool effect) {
  Random& random = world().random();
  for (const Ref<SceneObject>& part : layer.parts) {
    SceneObject* p = part.Get();
    PhysicsBody* body = p ? p->GetComponent<PhysicsBody>() : nullptr;
    if (!body) continue;
    body->SetKinematic(false);
    body->SetUseGravity(true);
    const float lift = random.Range(ExplosionForce.x, ExplosionForce.y);
    body->AddForce(Vec3::Up() * lift, ForceMode::Impulse);
    const float spin = random.Range(TorqueForce.x, TorqueForce.y);
    body->AddTorque(Vec3::One() * spin, ForceMode::Impulse);
  }
  if (effect) {
    ShowExplosionEffect();
    PlaySFX(layerDestructionSFX);
  }
  layer.destroyed = true;
}

void Tile::ShowExplosionEffect() {
  const SceneObject* original = explosionEffect.Get();
  if (!original) return;
  SceneObject* copy =
      world().Instantiate(*original, object()->position() + Vec3::Up() * kEffectHeight, Quat::Identity());
  // A copy whose particles all die away is removed once they have; a looping
  // one (or one without particles) stays, as scene data then intends.
  const ParticleEffect* particles = copy->GetComponentInChildren<ParticleEffect>(true);
  if (particles && !particles->loop) StartSequence(C_RemoveEffect(copy, particles->duration + particles->lifetime));
}

TimedSequence Tile::C_RemoveEffect(Ref<SceneObject> effect, float seconds) {
  co_await WaitSeconds(seconds);
  if (SceneObject* e = effect.Get()) world().Destroy(e);
}

TimedSequence Tile::C_ExplodeRocks(std::vector<Ref<SceneObject>> rocks) {
  return C_ShrinkRocks(world(), std::move(rocks), duration, motionType);
}

void Tile::OnTileDie() {
  dead_ = true;
  // No sensor ray, digger volume or bomb sphere finds the tile again.
  if (Collider* collider = object()->GetComponent<Collider>()) collider->SetEnabled(false);
  // A pick-up collected before the death stays collected: saving 1 over its
  // 2 would make the restore hand it out a second time.
  Save(hiddenObjectPicked_ ? 2 : 1);
  if (Pickable* hidden = hiddenObject.Get()) SetTouchable(*hidden, true);
  if (CurrencyManager* ledger = CurrencyManager::Instance.Get()) {
    if (collectableType == CollectableType::Gold) ledger->AddCurrency("Cash", actuallCollectablesAmount, false);
    if (collectableType == CollectableType::Gem) ledger->AddCurrency("Gem", actuallCollectablesAmount, false);
  }
  // A bone tile's bone comes from its hidden pick-up when that is picked.
  if (collectableType != CollectableType::Bone) {
    if (CollectablesManager* collectables = CollectablesManager::instance.Get())
      collectables->SpawnCollectables(object()->position(), visualCollectablesAmount, collectableType);
  }
}

void Tile::InstantiateHiddenObject() {
  // One manager per level scene, published when it wakes: that spares a walk
  // of the whole scene for each of the level's tiles.
  TilesManager* manager = TilesManager::instace.Get();
  if (!manager) manager = world().FindFirst<TilesManager>(true);
  SceneObject* original = manager ? TemplateFor(*manager, pickableType) : nullptr;
  if (!original && HidesSomething(pickableType))
    Log::Warning("Tile " + object()->name + ": no template for its hidden pick-up; it hides nothing");

  // Made once: a second call keeps the pick-up the first one made.
  if (!original) {
    hiddenObject = nullptr;
  } else if (!hiddenObject) {
    // A root of its own, so that it stays in the scene while the tile is off.
    SceneObject* copy = world().Instantiate(*original, object()->position(), object()->rotation());
    hiddenObject = copy->GetComponent<Pickable>();
    if (!hiddenObject) {
      Log::Warning("Tile " + object()->name + ": the hidden pick-up template carries no Pickable");
      world().Destroy(copy);
    }
  }

  if (collectableType == CollectableType::Gem || collectableType == CollectableType::Gold) {
    const bool on = collectableType == CollectableType::Gem;
    for (const Ref<SceneObject>& gem : gems)
      if (SceneObject* g = gem.Get()) g->SetActive(on);
  }

  if (Pickable* hidden = hiddenObject.Get()) {
    hidden->OnPickEvent.Remove(this, &Tile::OnHiddenObjectPicked);
    hidden->OnPickEvent.Add(this, &Tile::OnHiddenObjectPicked);
    hidden->object()->SetActive(true);
    // Reachable once the tile is gone: a tile the restore switched off is.
    const bool gone = dead_ || !object()->activeInHierarchy();
    SetTouchable(*hidden, gone);
    // Out of sight inside the whole block, it need not float, turn or face
    // the camera: those behaviours sleep (switched off) until it is seen.
    const MeshRenderer* block = tileMeshRender.Get();
    if (!gone && block && block->enabled() && asleep_.empty())
      for (Behaviour* b : hidden->object()->GetComponentsInChildren<Behaviour>())
        if (b->enabled() && !dynamic_cast<Pickable*>(b)) {
          b->SetEnabled(false);
          asleep_.emplace_back(b);
        }
  }
}

void Tile::WakeHiddenObject() {
  // Only what the sleep switched off: scene data's own switched-off parts stay off.
  for (const Ref<Behaviour>& b : asleep_)
    if (Behaviour* behaviour = b.Get()) behaviour->SetEnabled(true);
  asleep_.clear();
}

void Tile::OnHiddenObjectPicked() {
  if (Pickable* hidden = hiddenObject.Get()) hidden->OnPickEvent.Remove(this, &Tile::OnHiddenObjectPicked);
  hiddenObjectPicked_ = true;
  Save(2);
}

void Tile::Save(int tileState) {
  if (SaveManager* saves = SaveManager::instance.Get()) {
    saves->SaveDestroyedTile(this, tileState);
    return;
  }
  Log::Warning("Tile " + object()->name + ": no save manager in the scene; its state is not saved");
}

}  // namespace hd
