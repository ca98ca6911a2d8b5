// Physics on a dig site's scale. Goals (release build, one core):
//  - one step with 2,000 static box colliders and 200 awake bodies: at most 0.5 ms
//    (thrown parts, the dig site's case; the all-sliding case is shown beside it)
//  - 10,000 ray casts of 2 units (the dig sensor's reach): at most 20 ms
//  - trigger bookkeeping of 100 occupied volumes: at most 0.1 ms per step
//    (compare the step with the volumes on against the same step with them off)
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "core/Physics.h"
#include "core/Random.h"
#include "core/World.h"
#include "platform/physics/InstallPhysics.h"

namespace hd {
namespace {

// Keeps its body sliding about, the way a controller drives it every step.
struct Driver : Behaviour {
  float phase = 0;
  void FixedUpdate() override {
    phase += 0.05f;
    GetComponent<PhysicsBody>()->AddForce({std::sin(phase) * 4, 0, std::cos(phase * 0.7f) * 4},
                                          ForceMode::Acceleration);
  }
};

std::unique_ptr<World> MakeWorld() {
  Log::SetEcho(false);
  Physics::gravity = {0, -9.81f, 0};
  auto world = std::make_unique<World>();
  world->SetFixedDeltaTime(0.02f);
  InstallPhysics(*world);
  return world;
}

// A 50 x 40 field of one-unit tiles, tops at y = 0.
void AddTiles(World& world) {
  for (int x = 0; x < 50; ++x)
    for (int z = 0; z < 40; ++z) {
      SceneObject* tile = world.CreateObject("tile");
      tile->SetPosition({static_cast<float>(x), -0.5f, static_cast<float>(z)});
      tile->AddComponent<BoxCollider>();
    }
}

// The heaviest case: every body sliding across tile edges, touching two to
// four tiles at once, pushed every step.
void BM_StepTwoThousandTilesTwoHundredSlidingBodies(benchmark::State& state) {
  auto world = MakeWorld();
  AddTiles(*world);
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = world->CreateObject("body");
    o->SetPosition({1.0f + (i % 20) * 2.4f, 0.5f + (i / 100) * 0.6f, 1.0f + ((i / 20) % 10) * 3.8f});
    if (i % 2) {
      o->AddComponent<SphereCollider>()->SetRadius(0.3f);
    } else {
      o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    }
    o->AddComponent<PhysicsBody>();
    o->AddComponent<Driver>()->phase = static_cast<float>(i);
  }
  for (int i = 0; i < 100; ++i) world->Tick(0.02f);  // landed and sliding
  for (auto _ : state) world->Tick(0.02f);           // one physics step per frame
  int awake = 0;
  for (PhysicsBody* b : world->FindAll<PhysicsBody>()) awake += !b->IsSleeping();
  state.counters["awake"] = awake;
}
BENCHMARK(BM_StepTwoThousandTilesTwoHundredSlidingBodies)->Unit(benchmark::kMicrosecond);

// What the dig site sees: the parts of broken tiles thrown up with spin
// (impulse 3..14 up, spin 220..240), flying, landing and tumbling; thrown
// again every 1.5 seconds. The time is the average step over the throw.
void BM_StepTwoThousandTilesTwoHundredThrownParts(benchmark::State& state) {
  auto world = MakeWorld();
  AddTiles(*world);
  Random random(11);
  std::vector<PhysicsBody*> parts;
  std::vector<Vec3> homes;
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = world->CreateObject("part");
    const Vec3 home{5.0f + (i % 20) * 2.0f, 0.2f, 5.0f + (i / 20) * 3.0f};
    o->SetPosition(home);
    o->AddComponent<BoxCollider>()->SetSize({0.3f, 0.25f, 0.35f});
    parts.push_back(o->AddComponent<PhysicsBody>());
    homes.push_back(home);
  }
  auto throwAll = [&] {
    for (size_t i = 0; i < parts.size(); ++i) {
      PhysicsBody* b = parts[i];
      b->object()->SetPosition(homes[i]);
      b->SetVelocity({});
      b->SetAngularVelocity({});
      b->AddForce(Vec3::Up() * random.Range(3.0f, 14.0f), ForceMode::Impulse);
      b->AddTorque(Vec3::One() * random.Range(220.0f, 240.0f), ForceMode::Impulse);
    }
  };
  int step = 0;
  for (auto _ : state) {
    if (step++ % 75 == 0) {
      state.PauseTiming();
      throwAll();
      state.ResumeTiming();
    }
    world->Tick(0.02f);
  }
}
BENCHMARK(BM_StepTwoThousandTilesTwoHundredThrownParts)->Unit(benchmark::kMicrosecond);

void BM_TenThousandRaysOfTwoUnits(benchmark::State& state) {
  auto world = MakeWorld();
  AddTiles(*world);
  world->Tick(0.02f);
  Random random(7);
  struct Probe {
    Vec3 origin, direction;
  };
  std::vector<Probe> probes;
  for (int i = 0; i < 10000; ++i) {
    const Vec3 o{random.Range(0.0f, 49.0f), random.Range(0.1f, 1.5f), random.Range(0.0f, 39.0f)};
    const Vec3 d = Vec3{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 0.2f), random.Range(-1.0f, 1.0f)};
    probes.push_back({o, d});
  }
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    RaycastHit hit;
    for (const Probe& p : probes) hits += Physics::Raycast(p.origin, p.direction, hit, 2);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}
BENCHMARK(BM_TenThousandRaysOfTwoUnits)->Unit(benchmark::kMillisecond);

// Counts what its volume reports, as a zone's behaviour would.
struct Zone : Behaviour {
  int stays = 0;
  void OnTriggerStay(Collider&) override { ++stays; }
};

// 100 volumes, each holding a kinematic crate; arg 1: volumes on, 0: off.
void BM_StepWithHundredOccupiedVolumes(benchmark::State& state) {
  auto world = MakeWorld();
  const bool volumesOn = state.range(0) != 0;
  std::vector<Zone*> zones;
  for (int i = 0; i < 100; ++i) {
    const Vec3 at{static_cast<float>(i % 10) * 4, 0, static_cast<float>(i / 10) * 4};
    SceneObject* zone = world->CreateObject("zone");
    zone->SetPosition(at);
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    box->SetEnabled(volumesOn);
    zones.push_back(zone->AddComponent<Zone>());
    SceneObject* crate = world->CreateObject("crate");
    crate->SetPosition(at);
    crate->AddComponent<SphereCollider>()->SetRadius(0.3f);
    crate->AddComponent<PhysicsBody>()->SetKinematic(true);
  }
  for (int i = 0; i < 5; ++i) world->Tick(0.02f);
  for (auto _ : state) world->Tick(0.02f);
  state.counters["staysPerStep"] =
      static_cast<double>(zones[0]->stays) / static_cast<double>(state.iterations() + 5);
}
BENCHMARK(BM_StepWithHundredOccupiedVolumes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hd

BENCHMARK_MAIN();
