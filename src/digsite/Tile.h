#pragma once
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec2.h"
#include "digsite/TileLayer.h"
#include "rewards/CollectableType.h"
#include "rewards/PickableType.h"
#include "shell/SFXClip.h"
#include "util/EasingType.h"

namespace hd {

class MeshRenderer;
class Pickable;
class SceneObject;
class TileEase;

// A block of the dig site with hit points. The first hit swaps the whole
// block for its broken version; as health falls, layers of loose parts break
// off in list order and crumble away; at zero the tile is saved as
// destroyed and pays its gold or gems. It may hide a pick-up, made when the
// level's scene starts (the level restore) and reachable once the tile is
// gone: until then its colliders stay off, so nothing picks it through the block,
// and while the whole block stands its own motion sleeps, costing nothing per frame.
//
// Idle tiles cost nothing per frame: a tile overrides no per-frame hook and
// works only in its hits and its own timed sequences.
class Tile : public Behaviour {
 public:
  float health = 0;
  EasingType motionType;  // the crumble shrink
  Ref<TileEase> tileEase;
  Ref<MeshRenderer> tileMeshRender;  // the whole block; only its enabled flag is used
  Ref<SceneObject> brokenTile;       // every layer's parts; off until the first hit
  Vec2 ExplosionForce{3, 14};        // least, greatest upward impulse per part
  Vec2 TorqueForce{220, 240};        // least, greatest spin impulse per part
  float duration = 0;                // seconds broken parts take to shrink away
  Ref<SceneObject> explosionEffect;  // template shown when layers break
  std::vector<TileLayer> tileLayers;  // in breaking order
  CollectableType collectableType = CollectableType::Gold;
  PickableType pickableType = PickableType::None;
  std::vector<Ref<SceneObject>> gems;  // decorative
  int32_t visualCollectablesAmount = 5;   // flying collectables: a picture only
  int32_t actuallCollectablesAmount = 5;  // what the ledger is credited
  SFXClip hitSFX;
  SFXClip layerDestructionSFX;
  float perLayerHP = 0;
  float curHealth = 0;
  Ref<Pickable> hiddenObject;

  // One strike: the dig sensor and the digger pass the digging power, the bomb 10000.
  void HitTile(float strength);
  // Makes the hidden pick-up and sets up the gem objects; only the level
  // restore calls it, once, when the level's scene starts.
  void InstantiateHiddenObject();

  // Wakes the hidden pick-up's own motion (it sleeps while the whole block
  // stands around it): the block broke, or the radar shows it through the block.
  void WakeHiddenObject();

  bool IsDead() const { return dead_; }

  void Start() override;

 private:
  void Initialise();
  void DistrbuteDamageOnTile(float power);
  void ExplodeTileLayers(TileLayer& layer, bool effect);
  void ShowExplosionEffect();
  TimedSequence C_ExplodeRocks(std::vector<Ref<SceneObject>> rocks);
  TimedSequence C_RemoveEffect(Ref<SceneObject> effect, float seconds);
  void OnTileDie();
  void OnHiddenObjectPicked();
  void Save(int tileState);

  std::vector<Ref<Behaviour>> asleep_;  // the hidden pick-up's behaviours switched off while it is out of sight
  bool initialised_ = false;
  bool dead_ = false;
  bool hiddenObjectPicked_ = false;
};

}  // namespace hd
