// A level's machine data with what it talks to: the save manager, the
// low-battery panel, the tutorial compass, the fuel gauge and the sound
// effects. The machine data is made last, as its scene orders it.
#pragma once
#include "core/Log.h"
#include "core/TextLabel.h"
#include "core/UiImage.h"
#include "core/UiPanel.h"
#include "core/World.h"
#include "energy/FuelBar.h"
#include "energy/PlayerData.h"
#include "compass/CompassManager.h"
#include "rewards/SoundCounter.h"
#include "shell/SaveManager.h"

namespace hd::test {

struct EnergyWorld {
  World world;
  SoundCounter sounds{world};
  SaveManager* saves = nullptr;
  UiPanel* lowBattery = nullptr;
  CompassManager* compass = nullptr;
  SceneObject* station = nullptr;
  SceneObject* museum = nullptr;
  FuelBar* gauge = nullptr;
  UiImage* fill = nullptr;
  TextLabel* capacityLabel = nullptr;
  SceneObject* fuelCan = nullptr;
  PlayerData* data = nullptr;

  EnergyWorld() {
    Log::SetEcho(false);
    Log::Clear();
    saves = world.CreateObject("Save")->AddComponent<SaveManager>();
    lowBattery = world.CreateObject("LowBattery")->AddComponent<UiPanel>();
    lowBattery->HideImmediate();

    SceneObject* compassRoot = world.CreateObject("Compass");
    world.CreateObject("Arrow", compassRoot)->SetActive(false);
    compass = compassRoot->AddComponent<CompassManager>();
    station = world.CreateObject("Station");
    museum = world.CreateObject("Museum");
    compass->targets = {{station, TargetType::GasStation}, {museum, TargetType::Musuem}};

    SceneObject* gaugeObject = world.CreateObject("FuelGauge");
    gauge = gaugeObject->AddComponent<FuelBar>();
    fill = world.CreateObject("Fill", gaugeObject)->AddComponent<UiImage>();
    capacityLabel = world.CreateObject("Capacity", gaugeObject)->AddComponent<TextLabel>();
    fuelCan = world.CreateObject("FuelCan", gaugeObject);
    gauge->FuelFillImage = fill;
    gauge->capacityText = capacityLabel;
    gauge->FuelCanImage = fuelCan;
  }

  // The machine, its defaults changed before it wakes, then its scene starts.
  PlayerData* MakeMachine(bool tutorial = false) {
    SceneObject* machine = world.CreateObject("Machine");
    machine->SetActive(false);
    data = machine->AddComponent<PlayerData>();
    data->tutorial = tutorial;
    data->lowBatteryPopup = lowBattery;
    data->batteryEmptySFX = OneClip("empty");
    data->batteryFullSFX = OneClip("full");
    machine->SetActive(true);
    Tick();
    return data;
  }

  PrefsStore& prefs() { return world.prefs(); }
  void Tick() { world.Tick(1 / 60.f); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Tick();
  }
};

}  // namespace hd::test
