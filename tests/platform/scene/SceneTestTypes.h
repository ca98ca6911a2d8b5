#pragma once
// Tiny component types the scene fixtures (tests/scenes) are written against.
#include <memory>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace hd::scenetest {

enum class Mood { Calm = 0, Angry = 1 };

struct Slot {
  int count = 1;
  Ref<SceneObject> holder;
  ColorRGBA tint;
};

// Something that can be powered; components implement it, it is not registered.
struct IPowered {
  virtual ~IPowered() = default;
  virtual int Charge() const = 0;
};

struct Battery : Behaviour, IPowered {
  int Charge() const override { return 42; }
};

struct Lamp : Behaviour {
  int level = 0;
  int toggles = 0;
  std::string said;
  void SetLevel(int l) { level = l; }
  void Toggle() { ++toggles; }
  void Say(std::string words) { said = std::move(words); }
};

struct Gadget : Behaviour {
  bool on = false;
  int count = 3;
  float speed = 1.5f;
  double precise = 0;
  std::string label = "none";
  Vec2 size;
  Vec3 offset;
  Quat turn;
  ColorRGBA colour;
  ColorRGBA tint;
  Mood mood = Mood::Calm;
  uint32_t layers = 0;  // a layer mask
  Ref<SceneObject> buddy;
  Ref<Lamp> lamp;
  Ref<IPowered> power;
  std::vector<int> numbers;
  std::vector<Slot> slots;
  Slot main;
  GameEvent<> OnPress;
  GameEvent<int> OnLevel;
};

// Writes its lifecycle calls to one shared log.
struct Recorder : Behaviour {
  static std::vector<std::string>& Calls();
  size_t recordersAtAwake = 0;
  void Awake() override;
  void Start() override;
};

// Watches a background load from a persistent object, every frame.
struct LoadWatcher : Behaviour {
  std::shared_ptr<AsyncLoad> load;
  std::string newObject;  // a name only the new scene has
  bool sawReadyBeforeDone = false;
  bool doneAndPlacedDisagree = false;
  void Update() override;
};

// Loads a scene from its own Update, then keeps using itself.
struct SceneSwitcher : Behaviour {
  int buildIndex = 0;
  int updates = 0;
  bool loaded = false;
  void Update() override;
};

}  // namespace hd::scenetest
