// Loading a 5,000-object scene: 1,000 tiles made from a template (each a
// tile with three layer children, a reference to its neighbour, an event
// binding and an override) and 1,000 props written out in full, under two
// group objects. Goal: the whole load (read, parse, make the objects, every
// Awake) in at most 100 ms on one core. The reading part runs on the
// loading thread in the game; the making part on the main thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameEvent.h"
#include "core/Log.h"
#include "core/World.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneManagerImpl.h"
#include "platform/scene/TemplateLibrary.h"

namespace hd::bench {

enum class Ore { Dirt = 0, Gold = 1, Gem = 2 };
HD_ENUM(Ore, {"Dirt", 0}, {"Gold", 1}, {"Gem", 2});

struct Layer : Behaviour {
  float thickness = 1;
  int broken = 0;
  void Break() { ++broken; }
};
HD_COMPONENT(Layer, Behaviour) { type.Field("thickness", &Layer::thickness).Method("Break", &Layer::Break); }

struct Tile : Behaviour {
  int health = 100;
  Ore ore = Ore::Dirt;
  Ref<Tile> neighbour;
  Ref<SceneObject> top;
  GameEvent<> OnBreak;
  int awoken = 0;
  void Awake() override { ++awoken; }
};
HD_COMPONENT(Tile, Behaviour) {
  type.Field("health", &Tile::health)
      .Field("ore", &Tile::ore)
      .Field("neighbour", &Tile::neighbour)
      .Field("top", &Tile::top)
      .Field("OnBreak", &Tile::OnBreak);
}

struct Prop : Behaviour {
  std::string label;
  Vec3 offset;
  ColorRGBA colour;
  std::vector<int> counts;
  Ref<SceneObject> anchor;
};
HD_COMPONENT(Prop, Behaviour) {
  type.Field("label", &Prop::label)
      .Field("offset", &Prop::offset)
      .Field("colour", &Prop::colour)
      .Field("counts", &Prop::counts)
      .Field("anchor", &Prop::anchor);
}

namespace fs = std::filesystem;

constexpr int kTiles = 1000;  // x 4 objects
constexpr int kProps = 1000;

// Writes content/{build.json, scenes/big.json, resources/tile.json} under dir.
void WriteContent(const fs::path& dir) {
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "resources");
  std::ofstream(dir / "build.json") << R"({ "scenes": [ "scenes/empty.json", "scenes/big.json" ] })";
  std::ofstream(dir / "scenes" / "empty.json") << R"({ "objects": [] })";
  std::ofstream(dir / "resources" / "tile.json") << R"({ "object": {
    "id": "tile", "name": "Tile", "tag": "Tile", "layer": 6,
    "components": [ { "type": "Tile", "ore": "Gold", "top": { "ref": "l2" },
                      "OnBreak": [ { "target": "l0", "method": "Break" } ] } ],
    "children": [
      { "id": "l0", "name": "Layer0", "position": [0, -0.5, 0], "components": [ { "type": "Layer", "thickness": 0.5 } ] },
      { "id": "l1", "name": "Layer1", "position": [0, 0, 0], "components": [ { "type": "Layer" } ] },
      { "id": "l2", "name": "Layer2", "position": [0, 0.5, 0], "components": [ { "type": "Layer", "thickness": 0.25 } ] } ] } })";

  std::ofstream out(dir / "scenes" / "big.json");
  out << "{ \"objects\": [\n  { \"id\": \"tiles\", \"name\": \"Tiles\", \"children\": [\n";
  for (int i = 0; i < kTiles; ++i) {
    out << "    { \"template\": \"tile\", \"id\": \"t" << i << "\", \"position\": [" << (i % 40) << ", 0, " << (i / 40)
        << "], \"set\": { \"Tile.health\": " << (100 + i % 50);
    if (i > 0) out << ", \"Tile.neighbour\": { \"ref\": \"t" << (i - 1) << "\" }";
    out << " } }" << (i + 1 < kTiles ? ",\n" : "\n");
  }
  out << "  ] },\n  { \"id\": \"props\", \"name\": \"Props\", \"children\": [\n";
  for (int i = 0; i < kProps; ++i) {
    out << "    { \"id\": \"p" << i << "\", \"name\": \"Prop" << i << "\", \"tag\": \"Prop\", \"position\": [" << i
        << ", 1, 2], \"rotation\": [0, " << (i % 360)
        << ", 0], \"components\": [ { \"type\": \"Prop\", \"label\": \"prop " << i
        << "\", \"offset\": [1, 2, 3], \"colour\": \"#FFAA00\", \"counts\": [1, 2, 3, 4], \"anchor\": { \"ref\": \"t"
        << (i % kTiles) << "/l1\" } } ] }" << (i + 1 < kProps ? ",\n" : "\n");
  }
  out << "  ] }\n] }\n";
}

struct Content {
  fs::path dir = fs::temp_directory_path() / ("hd_scene_bench-" + std::to_string(getpid()));
  Content() {
    fs::remove_all(dir);
    WriteContent(dir);
  }
  ~Content() { fs::remove_all(dir); }
};

const Content& TheContent() {
  static Content content;
  return content;
}

// The whole synchronous load, as LoadScene does it. The old scene is cleared
// outside the timing: tearing down is not loading.
void BM_LoadScene5000(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  SceneManagerImpl scenes(TheContent().dir, world);
  size_t objects = 0;
  for (auto _ : state) {
    if (!scenes.LoadScene(1)) {
      state.SkipWithError("the scene did not load");
      break;
    }
    state.PauseTiming();
    objects = 0;
    for (const auto& root : world.activeScene().roots()) {
      objects += 1 + root->childCount();
      for (SceneObject* c : root->children()) objects += c->childCount();
    }
    world.ReplaceActiveScene("empty", 0, {});
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);

// The loading thread's share: read and parse into a plan.
void BM_ReadScene5000(benchmark::State& state) {
  TemplateLibrary templates{ContentFolder(TheContent().dir)};
  const fs::path file = TheContent().dir / "scenes" / "big.json";
  for (auto _ : state) {
    PlanResult read = ReadScenePlan(file, "scenes/big.json", templates);
    if (!read.plan) state.SkipWithError(read.error.c_str());
    benchmark::DoNotOptimize(read.plan);
  }
}
BENCHMARK(BM_ReadScene5000)->Unit(benchmark::kMillisecond);

// The main thread's share: make the objects and place them (every Awake).
void BM_BuildScene5000(benchmark::State& state) {
  World world;
  TemplateLibrary templates{ContentFolder(TheContent().dir)};
  PlanResult read = ReadScenePlan(TheContent().dir / "scenes" / "big.json", "scenes/big.json", templates);
  if (!read.plan) {
    state.SkipWithError(read.error.c_str());
    return;
  }
  for (auto _ : state) {
    SceneLoadResult built = BuildScenePlan(*read.plan);
    world.ReplaceActiveScene("big", 1, std::move(built.roots));
    state.PauseTiming();
    world.ReplaceActiveScene("empty", 0, {});
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildScene5000)->Unit(benchmark::kMillisecond);

}  // namespace hd::bench

BENCHMARK_MAIN();
