#include "LevelRun.h"

#include "app/Options.h"
#include "core/Input.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Startup.h"
#include "digsite/Tile.h"
#include "energy/PlayerData.h"
#include "machine/PlayerSensor.h"
#include "platform/scene/SceneManagerImpl.h"
#include "rewards/CollectableAnimator.h"
#include "rewards/CollectablesManager.h"
#include "shell/SaveManager.h"

namespace hd::bench {
namespace {

// Fields of copies stand in a grid east and north of the level's own, well
// out of the machine's reach and of every skill's.
constexpr float kFieldStepX = 40;
constexpr float kFieldStepZ = 60;
constexpr int kFieldsPerRow = 4;

bool BurstInFlight(const CollectablesManager& collectables) {
  for (const Ref<CollectableAnimator>& piece : collectables.collectableAnimators)
    if (piece && piece->object()->activeInHierarchy()) return true;
  return false;
}

}  // namespace

LevelRun::LevelRun(int fields) {
  Log::SetEcho(false);
  Options o;
  o.headless = true;
  o.memoryStore = true;
  o.contentDir = HD_CONTENT_DIR;
  if (!InstallServices(world, o, services, error)) return;
  input = world.Get<Input>();
  Startup::RunAll(world);
  if (!services.scenes->LoadScene(kLevel)) {
    error = "the level did not load";
    return;
  }
  SaveManager* saves = SaveManager::instance.Get();
  if (!saves) {
    error = "the level has no save manager";
    return;
  }
  // Copied before the scene's first frame: the restore, at the save
  // manager's start, then sees the copies as level tiles.
  const size_t own = saves->tiles.size();
  for (int k = 1; k < fields; ++k) {
    const Vec3 offset{kFieldStepX * static_cast<float>(k % kFieldsPerRow), 0,
                      kFieldStepZ * static_cast<float>(k / kFieldsPerRow)};
    for (size_t i = 0; i < own; ++i) {
      const Behaviour* tile = saves->tiles[i].Get();
      if (!tile) continue;
      const SceneObject& original = *tile->object();
      SceneObject* copy =
          world.Instantiate(original, original.position() + offset, original.rotation(), original.parent());
      saves->tiles.emplace_back(copy->GetComponent<Tile>());
    }
  }
  tiles = static_cast<int>(saves->tiles.size());
  sensor = world.FindFirst<PlayerSensor>();
  if (!sensor) error = "the level has no dig sensor";
}

LevelRun::~LevelRun() { services.scenes.reset(); }

int LevelRun::Frame() {
  // The world's own count of whole fixed steps.
  accumulator_ += static_cast<double>(kFrame) * world.timeScale();
  int steps = 0;
  while (accumulator_ >= world.fixedDeltaTime() && steps < world.maxStepsPerFrame) {
    accumulator_ -= world.fixedDeltaTime();
    ++steps;
  }
  world.Tick(kFrame);
  return steps;
}

void LevelRun::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

Tile* LevelRun::Target() const {
  SceneObject* o = sensor ? sensor->lastTriggredTile.Get() : nullptr;
  return o ? o->GetComponent<Tile>() : nullptr;
}

bool LevelRun::StartDigging() {
  // As content/input/dig_ahead.txt: the stick held straight up.
  Frames(10);
  input->FeedPointerDown({900, 160});
  Frame();
  input->FeedPointerMove({900, 260});
  Frame();
  input->FeedPointerMove({900, 380});
  for (int i = 0; i < 600 && !Target(); ++i) Frame();
  Tile* t = Target();
  if (!t) {
    error = "the machine found no tile to dig";
    return false;
  }
  t->health = t->curHealth = 1e9f;  // struck for ever, never broken
  t->perLayerHP = 1e9f;
  Frames(30);  // the first strikes: the block gives way to its broken version
  return true;
}

void LevelRun::KeepDigging() {
  PlayerData* data = PlayerData::instace.Get();
  if (data && data->MachineEnergy < 20) data->SetMachineEnergy(100);
  CollectablesManager* collectables = CollectablesManager::instance.Get();
  if (collectables && !BurstInFlight(*collectables))
    collectables->SpawnCollectables(sensor->object()->position() + Vec3{0, 0, 2}, 5, CollectableType::Gold);
}

}  // namespace hd::bench
