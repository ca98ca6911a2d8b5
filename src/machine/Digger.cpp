/*
 * Turns a tile's entry into the trigger volume into one strike: energy is spent, the tile is hit,
 * then sound, shake and effect follow. Colliders without a Tile are ignored, and a helper that is
 * absent is skipped without stopping the rest.
 */
#include "machine/Digger.h"

#include "camera/CameraShake.h"
#include "core/ParticleEffect.h"
#include "core/Physics.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "digsite/Tile.h"
#include "digsite/TileEase.h"
#include "energy/PlayerData.h"
#include "shell/SFXManager.h"

namespace hd {

HD_COMPONENT(Digger, Behaviour) {
  type.Field("digSound", &Digger::digSound).Field("diggingEffect", &Digger::diggingEffect);
}

void Digger::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.object();
  Tile* tile = o ? o->GetComponent<Tile>() : nullptr;
  if (!tile) return;
  PlayerData* data = PlayerData::instace.Get();
  if (data) data->ReduceMachineEnergy(kStrikeCost);
  // Without player data the hit still lands, with a power of 0.
  tile->HitTile(data ? data->DiggingPower : 0.0f);
  // A second sink on top of the one the hit itself starts.
  if (TileEase* ease = o->GetComponent<TileEase>()) ease->Hit();
  if (SFXManager* sfx = SFXManager::Instance.Get()) sfx->PlayClip(digSound);
  if (CameraShake* shake = CameraShake::Instance.Get()) shake->StartSequence(shake->Shake(0, 0));
  if (ParticleEffect* effect = diggingEffect.Get()) effect->Play();
}

}  // namespace hd
