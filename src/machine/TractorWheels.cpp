/*
 * Start picks the trail once from the level's PlayerData; after that Update turns the wheels in
 * every frame in which the stick is deflected.
 */
#include "machine/TractorWheels.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "energy/PlayerData.h"
#include "machine/InputManager.h"

namespace hd {

HD_COMPONENT(TractorWheels, Behaviour) {
  type.Field("speed", &TractorWheels::speed)
      .Field("wheels", &TractorWheels::wheels)
      .Field("snowTrail", &TractorWheels::snowTrail)
      .Field("rockTrail", &TractorWheels::rockTrail);
}

void TractorWheels::Start() {
  inputManager = InputManager::Instance;
  playerData = world().FindFirst<PlayerData>();
  // Without a PlayerData the level counts as rock.
  const bool snow = playerData && playerData->IsSnow();
  if (SceneObject* s = snowTrail.Get()) s->SetActive(snow);
  if (SceneObject* r = rockTrail.Get()) r->SetActive(!snow);
}

void TractorWheels::Update() {
  const InputManager* input = inputManager.Get();
  inputMag = input ? input->GetMoveInput().Length() : 0.0f;
  if (inputMag <= 0) return;
  // Per frame, not per second: the wheels follow the stick, not the speed.
  const float turn = -(speed * inputMag);
  for (const Ref<SceneObject>& wheel : wheels)
    if (SceneObject* w = wheel.Get()) w->Rotate({turn, 0, 0});
}

}  // namespace hd
