/*
 * Builds the bot's picture of the hub from the live scene. Now and then a full search finds zones,
 * managers and buttons by their event bindings or type names and keeps references to them; each
 * look then works from those references to refresh areas, prices, counts and readiness. Cards and
 * skill buttons share an index with their owner lists, so each pair must grow and clear together.
 * A change of scene key throws everything away and forces a new search at once.
 */
#include "bot/HubSight.h"

#include "bot/ColliderBounds.h"
#include "bot/FieldReader.h"
#include "core/Physics.h"
#include "core/RectTransform.h"
#include "core/SceneObject.h"
#include "core/TextLabel.h"
#include "core/UiButton.h"
#include "core/UiPanel.h"
#include "core/World.h"
#include "skills/InventorySkillData.h"
#include "skills/InventorySystem.h"
#include "skills/Skill.h"
#include "skills/SkillButton.h"
#include "skills/SkillCard.h"
#include "skills/SkillKeys.h"
#include "skills/SkillListener.h"
#include "util/CustomTrigger.h"

namespace hd {
namespace {

// The search walks the scene's triggers and buttons, so it runs at this interval rather than on
// each look; a part that appears in between can go unseen for that long.
constexpr double kGatherSeconds = 2;

// The names the hub's parts are known by: its handlers, bound to the zones'
// volumes and the shop's buttons, and its managers.
constexpr std::string_view kEnterMuseum = "OnEnterMusuem";
constexpr std::string_view kEnterUpgrade = "OnEnterUpgradeMode";
constexpr std::string_view kEnterStore = "OnEnterStoreMode";
constexpr std::string_view kEnterPad = "OnEnterChargingStation";
constexpr std::string_view kStayPad = "OnStayChargingStation";
constexpr std::string_view kBuyPower = "UpgradeDiggingPower";
constexpr std::string_view kBuyCapacity = "UpgradeMachineEnergyCapacity";
constexpr std::string_view kLeaveShop = "LeaveZone";
constexpr std::string_view kMuseumManager = "MuseumManager";
constexpr std::string_view kUpgradeManager = "UpgradeManager";
constexpr std::string_view kStandInSkill = "PlaceholderSkill";
// What a price label reads once the last tier is bought.
constexpr std::string_view kFull = "Full!";

bool BoundTo(const GameEventBase& event, std::string_view method) {
  for (const SceneBinding& b : event.sceneBindings)
    if (b.method && b.method->name == method) return true;
  return false;
}

// The component a button's click calls `method` on, if it is of type T.
template <class T>
T* ClickTarget(const UiButton& button, std::string_view method) {
  // Keeps looking past a target of another type, as one click may carry several bindings with the
  // same method name.
  for (const SceneBinding& b : button.OnClick.sceneBindings)
    if (b.method && b.method->name == method)
      if (auto* t = dynamic_cast<T*>(b.target.Get())) return t;
  return nullptr;
}

GroundRect VolumeArea(const SceneObject& o) {
  const Collider* c = o.GetComponent<Collider>();
  // An object without a collider yields the fixed corners (0, 0) and (-1, -1); SeeZone still
  // reports such a zone as present, since that depends on the object alone.
  return c ? Footprint(WorldBounds(*c)) : GroundRect{{0, 0}, {-1, -1}};
}

void SeeButton(World& world, SeenButton& seen) {
  // Cleared first, so each early return leaves the button not ready; its point then keeps the
  // earlier value and must not be used.
  seen.ready = false;
  const UiButton* b = seen.button.Get();
  if (!b || !b->IsInteractable()) return;
  const RectTransform* rect = b->object()->GetComponent<RectTransform>();
  if (!rect) return;
  const ScreenRect r = rect->GetScreenRect();
  seen.point = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  seen.ready = r.width > 0 && r.height > 0 && Sight::TapReaches(world, *b->object(), seen.point);
}

void SeeZone(SeenZone& zone) {
  const SceneObject* o = zone.object.Get();
  zone.present = o && o->activeInHierarchy();
  if (zone.present) zone.area = VolumeArea(*o);
}

}  // namespace

// Resets the scene key and the gather time too, which makes the next look search again.
void HubSight::Forget() {
  *this = HubSight{};
}

void HubSight::Gather(World& world) {
  gatheredAt_ = world.time();
  // Emptied first so a zone that has gone does not linger; if two triggers carry the same binding,
  // the last one found wins.
  museum = upgradeShop = skillStore = {};
  padVolumes_.clear();
  for (CustomTrigger* t : world.FindAll<CustomTrigger>()) {
    if (BoundTo(t->OnEnter, kEnterMuseum)) museum.object = t->object();
    if (BoundTo(t->OnEnter, kEnterUpgrade)) upgradeShop.object = t->object();
    if (BoundTo(t->OnEnter, kEnterStore)) skillStore.object = t->object();
    // One test for both bindings, so a pad bound on entry and on stay is listed once.
    if (BoundTo(t->OnEnter, kEnterPad) || BoundTo(t->OnStay, kStayPad)) padVolumes_.push_back(t);
  }
  const auto museums = FindComponentsNamed(world, kMuseumManager);
  museumManager_ = museums.empty() ? nullptr : museums.front();
  const auto shops = FindComponentsNamed(world, kUpgradeManager);
  upgradeManager_ = shops.empty() ? nullptr : shops.front();
  if (const Component* shop = upgradeManager_.Get()) {
    powerPrices = ReadPriceTable(*shop, "machineLevels", "levelPrices");
    capacityPrices = ReadPriceTable(*shop, "energyLevels", "levelPrices");
  }

  // Buttons wait switched off until their panel opens: look at all of them.
  power.buy = capacity.buy = {};
  leaves.clear();
  cards.clear();
  cardOwners_.clear();
  skillButtons.clear();
  buttonOwners_.clear();
  skillsToggle = {};
  skillsPanel_.Reset();
  // Toggles are set aside because the skill buttons they are matched against may come later in the
  // same walk.
  std::vector<UiButton*> toggles;
  for (UiButton* b : world.FindAll<UiButton>(true)) {
    if (BoundTo(b->OnClick, kBuyPower)) power.buy.button = b;
    if (BoundTo(b->OnClick, kBuyCapacity)) capacity.buy.button = b;
    if (BoundTo(b->OnClick, kLeaveShop)) leaves.push_back({b, {}, false});
    if (SkillCard* card = ClickTarget<SkillCard>(*b, "Buy")) {
      const InventorySkillData* data = card->data.Get();
      cards.push_back({data ? data->id : std::string(), {b, {}, false}, -1});
      cardOwners_.push_back(card);
    }
    if (SkillButton* skill = ClickTarget<SkillButton>(*b, "Perform")) {
      const InventorySkillData* data = skill->inventoryItem.data.Get();
      skillButtons.push_back({data ? data->id : std::string(), {b, {}, false}, 0, false});
      buttonOwners_.push_back(skill);
    }
    if (ClickTarget<UiPanel>(*b, "Toggle")) toggles.push_back(b);
  }
  // The toggle that opens the panel holding the skill buttons.
  for (UiButton* t : toggles) {
    UiPanel* panel = ClickTarget<UiPanel>(*t, "Toggle");
    for (const SeenSkillButton& s : skillButtons) {
      const UiButton* b = s.use.button.Get();
      // The panel is recognised by having a skill button beneath it; where the toggle itself sits
      // does not matter.
      if (b && panel && b->object()->IsChildOf(panel->object())) {
        skillsToggle.button = t;
        skillsPanel_ = panel;
      }
    }
  }
}

void HubSight::Look(World& world, const Sight& sight) {
  if (sight.sceneKey != sceneKey_) {
    Forget();
    // Set after Forget, which would otherwise put the key back to its default and cause a fresh
    // search on the next look.
    sceneKey_ = sight.sceneKey;
  }
  // Comes before the reads below, as they use the references it collects; a negative time means no
  // search has run yet.
  if (gatheredAt_ < 0 || world.time() - gatheredAt_ >= kGatherSeconds) Gather(world);

  SeeZone(museum);
  SeeZone(upgradeShop);
  SeeZone(skillStore);
  pads.clear();
  for (const Ref<Component>& v : padVolumes_)
    if (const Component* c = v.Get(); c && c->isActiveAndEnabled())
      pads.push_back({c->object(), VolumeArea(*c->object()), true});

  hasMuseum = false;
  // With the manager gone the counts keep their last values, so hasMuseum has to be checked first,
  // as DeliverBonesGoal does.
  if (const Component* m = museumManager_.Get()) {
    float current = 0, target = 0;
    hasMuseum = ReadNumber(*m, "targetBones", target);
    ReadNumber(*m, "currentBones", current);
    museumBones = static_cast<int>(current);
    museumTarget = static_cast<int>(target);
  }

  SeeButton(world, power.buy);
  SeeButton(world, capacity.buy);
  for (SeenButton& b : leaves) SeeButton(world, b);
  if (const Component* shop = upgradeManager_.Get()) {
    const auto see = [&](SeenUpgrade& u, std::string_view field) {
      const std::string* text = LabelText(*shop, field);
      // A missing label gives -1, which BuyUpgradeGoal::Pick refuses, as it does an upgrade marked
      // full.
      u.price = text ? LeadingNumber(*text) : -1;
      u.full = text && *text == kFull;
    };
    see(power, "digginPriceText");
    see(capacity, "energyPriceText");
  }

  for (size_t i = 0; i < cards.size(); ++i) {
    SeeButton(world, cards[i].buy);
    // The card writes its price label only once the store has been open;
    // the price table it reads is there from the start.
    const auto* card = dynamic_cast<const SkillCard*>(cardOwners_[i].Get());
    const InventorySkillData* data = card ? card->data.Get() : nullptr;
    int price = -1;
    // Put back to -1 on failure whatever the lookup wrote, so BuySkillGoal::Pick passes the card
    // over.
    if (!data || !SkillCard::PriceInScene(*data, sight.buildIndex, price)) price = -1;
    cards[i].price = price;
  }

  const SkillListener* listener = SkillListener::instance.Get();
  const InventorySystem* inventory = InventorySystem::instance.Get();
  skillRunning = listener && listener->IsPerformingSkill();
  const auto running = skillRunning ? listener->GetRunningSkill_ID() : std::nullopt;
  highDigRunning = running && *running == SkillKeys::DigSpeed_Skill;
  radarRunning = running && *running == SkillKeys::Radar_Skill;
  for (size_t i = 0; i < skillButtons.size(); ++i) {
    SeenSkillButton& s = skillButtons[i];
    SeeButton(world, s.use);
    const auto* owner = dynamic_cast<const SkillButton*>(buttonOwners_[i].Get());
    const InventorySkillData* data = owner ? owner->inventoryItem.data.Get() : nullptr;
    s.held = inventory && data ? inventory->GetSkillStackSize(data) : 0;
    s.pays = false;
    if (listener)
      for (const Ref<Skill>& r : listener->skills)
        if (const Skill* k = r.Get(); k && k->skill_id == s.skillId && k->type() && k->type()->name != kStandInSkill)
          s.pays = true;
  }
  SeeButton(world, skillsToggle);
  const auto* panel = dynamic_cast<const UiPanel*>(skillsPanel_.Get());
  // A panel still animating counts as not shown. UseSkillGoal turns to the toggle when this is
  // false and the skill's own button is not ready.
  skillsPanelShown = panel && panel->Visible() && !panel->IsAnimating();
}

}  // namespace hd
