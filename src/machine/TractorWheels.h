#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class InputManager;
class PlayerData;
class SceneObject;

// Spins the wheels with the stick and shows the level's ground trail (snow or rock).
class TractorWheels : public Behaviour {
 public:
  float speed = 10;  // degrees a wheel turns per frame at full deflection; scene data
  std::vector<Ref<SceneObject>> wheels;
  Ref<SceneObject> snowTrail;
  Ref<SceneObject> rockTrail;
  Ref<InputManager> inputManager;
  Ref<PlayerData> playerData;
  float inputMag = 0;

  void Start() override;
  void Update() override;
};

}  // namespace hd
