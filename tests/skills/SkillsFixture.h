// A headless world with what the skill subsystem needs: a save store that
// tells flushed values from pending ones, the dispatcher with stand-in
// skills, the inventory, the three skill definitions and their buttons.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/PrefsStore.h"
#include "core/TextLabel.h"
#include "core/UiPanel.h"
#include "core/World.h"
#include "skills/InventorySkillData.h"
#include "skills/InventorySystem.h"
#include "skills/Skill.h"
#include "skills/SkillButton.h"
#include "skills/SkillKeys.h"
#include "skills/SkillListener.h"
#include "skills/SkillShopManager.h"
#include "skills/SkillsUiManager.h"

namespace hd::test {

// Values written since the last flush are pending; Flush makes them durable.
class FlushTrackingPrefs : public PrefsStore {
 public:
  bool Has(std::string_view key) const override { return live_.count(std::string(key)) > 0; }
  int32_t Get(std::string_view key, int32_t def = 0) const override {
    auto it = live_.find(std::string(key));
    return it == live_.end() ? def : it->second;
  }
  void Set(std::string_view key, int32_t value) override { live_[std::string(key)] = value; }
  void Delete(std::string_view key) override { live_.erase(std::string(key)); }
  bool FlushNow() override {
    durable_ = live_;
    ++flushes;
    return true;
  }
  std::vector<std::pair<std::string, int32_t>> All() const override { return {live_.begin(), live_.end()}; }

  // What a restart would read back: -1 when the key is not durable.
  int Durable(const std::string& key) const {
    auto it = durable_.find(key);
    return it == durable_.end() ? -1 : it->second;
  }
  int flushes = 0;

 private:
  std::map<std::string, int32_t> live_, durable_;
};

// A skill that runs until End() is called, as the real skills run until
// their bomb explodes or their time is up.
class TestSkill : public Skill {
 public:
  int performed = 0;
  std::function<void()> onPerform;  // runs as the skill starts
  void Perform() override {
    SkillListener* listener = SkillListener::instance.Get();
    if (listener->IsPerformingSkill()) return;
    ++performed;
    if (onPerform) onPerform();
    listener->SwitchListnerState(false);
  }
  void End() { SkillListener::instance->SwitchListnerState(true); }
};

struct SkillsWorld {
  World world;
  std::shared_ptr<FlushTrackingPrefs> prefs = std::make_shared<FlushTrackingPrefs>();
  SkillListener* listener = nullptr;
  TestSkill* radarSkill = nullptr;
  TestSkill* bombSkill = nullptr;
  InventorySystem* inventory = nullptr;
  InventorySkillData* radar = nullptr;
  InventorySkillData* bomb = nullptr;
  InventorySkillData* dig = nullptr;
  SkillButton* radarButton = nullptr;
  SkillButton* bombButton = nullptr;
  SkillsUiManager* ui = nullptr;
  UiPanel* panel = nullptr;  // the skill inventory panel the buttons switch
  int notifications = 0;

  SkillsWorld() {
    Log::SetEcho(false);
    Log::Clear();
    world.SetPrefs(prefs);
    // The inventory comes first: the buttons' manager reads it when created.
    inventory = world.CreateObject("Inventory")->AddComponent<InventorySystem>();
    inventory->OnInventoryUpdated.Add([this] { ++notifications; });
    SceneObject* dispatcher = world.CreateObject("Skills");
    listener = dispatcher->AddComponent<SkillListener>();
    radarSkill = dispatcher->AddComponent<TestSkill>();
    radarSkill->skill_id = SkillKeys::Radar_Skill;
    bombSkill = dispatcher->AddComponent<TestSkill>();
    bombSkill->skill_id = SkillKeys::Bomb_Skill;
    panel = world.CreateObject("SkillInventory")->AddComponent<UiPanel>();
    radar = Definition(SkillKeys::Radar_Skill, "Radar");
    bomb = Definition(SkillKeys::Bomb_Skill, "Bomb");
    dig = Definition(SkillKeys::DigSpeed_Skill, "DigSpeed");
    radarButton = Button(radar);
    bombButton = Button(bomb);
    // Fields first, as a scene load fills them, then Awake.
    SceneObject* uiObject = world.CreateObject("SkillsUI");
    uiObject->SetActive(false);
    ui = uiObject->AddComponent<SkillsUiManager>();
    ui->skillButtons = {radarButton, bombButton};
    uiObject->SetActive(true);
  }

  InventorySkillData* Definition(std::string_view id, std::string name) {
    auto* d = world.CreateObject(std::string(id))->AddComponent<InventorySkillData>();
    d->id = std::string(id);
    d->skillName = std::move(name);
    return d;
  }
  SkillButton* Button(InventorySkillData* data) {
    SceneObject* o = world.CreateObject(data->id + " button");
    auto* b = o->AddComponent<SkillButton>();
    b->inventoryItem.data = data;
    b->skillStackSize = world.CreateObject("Count", o)->AddComponent<TextLabel>();
    b->skillsButton = panel;
    return b;
  }
  // A shop over the three definitions (its Start runs on the next Tick).
  SkillShopManager* Shop() {
    auto* shop = world.CreateObject("Shop")->AddComponent<SkillShopManager>();
    shop->skillsUiManager = ui;
    shop->inventorySkills = {radar, bomb, dig};
    return shop;
  }
  static std::string Text(const SkillButton* b) { return b->skillStackSize->text; }
  void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(1 / 60.f);
  }
};

}  // namespace hd::test
