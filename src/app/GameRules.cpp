// The game's own rules on its scene data, found by type and field name.
#include <map>

#include "app/CheckedFile.h"
#include "core/Component.h"

namespace hd::check {
namespace {

std::string FileOf(const std::string& where) { return where.substr(0, where.find(": ")); }

// Upgrade tiers: a tier's purchases run from startLevel to levelTarget, and
// its five price entries are spread over that run.
void Tiers(const CheckedFile& file, Faults& out) {
  for (const CheckedComponent& shop : file.ComponentsOf("UpgradeManager")) {
    for (const char* list : {"machineLevels", "energyLevels"}) {
      const FieldValue tiers = shop.Field(list);
      for (size_t i = 0; i < tiers.size(); ++i) {
        const FieldValue tier = tiers.At(i);
        const FieldValue start = tier.Field("startLevel"), target = tier.Field("levelTarget");
        int s = 0, t = 0;
        if (start.Int(s) && target.Int(t) && t <= s)
          out.push_back(FaultLine(target.where(), "levelTarget " + std::to_string(t) + " does not exceed startLevel " +
                                                      std::to_string(s) +
                                                      " (expected a target above the start: the tier's length "
                                                      "divides its price steps)"));
        const FieldValue prices = tier.Field("levelPrices");
        if (prices.exists() && prices.size() < 5)
          out.push_back(FaultLine(prices.where(), "the price table has " + std::to_string(prices.size()) +
                                                      " entries (expected 5 or more, one for each price step)"));
      }
    }
  }
}

// The bones a level's tiles hide: one for each tile whose hidden pick-up is a bone.
int HiddenBones(const CheckedFile& file) {
  int bones = 0;
  for (const CheckedComponent& tile : file.ComponentsOf("Tile")) {
    const FieldValue pickable = tile.Field("pickableType");
    int value = 0, bone = 0;
    if (pickable.Int(value) && pickable.EnumValue("Bone", bone) && value == bone) ++bones;
  }
  return bones;
}

void Museum(const CheckedFile& file, Faults& out) {
  // A template's museum is checked in the level that places it, and a level
  // with a template missing cannot say what its tiles hide.
  if (!file.isLevel() || !file.complete()) return;
  const std::vector<CheckedComponent> museums = file.ComponentsOf("MuseumManager");
  if (museums.empty()) return;
  const int hidden = HiddenBones(file);
  for (const CheckedComponent& museum : museums) {
    const FieldValue target = museum.Field("targetBones");
    int bones = 0;
    if (!target.Int(bones) || bones <= hidden) continue;
    out.push_back(FaultLine(target.where(), "targetBones " + std::to_string(bones) + " is more than the " +
                                                std::to_string(hidden) + " bones the level's tiles hide" +
                                                CheckedIn(file, target.where()) + " (expected at most " +
                                                std::to_string(hidden) + ")"));
  }
}

// A skill's gem price in the level scene of build index b is entry b - 1.
void SkillPrices(const CheckedFile& file, const ContentFacts& facts, Faults& out) {
  const int lastLevel = facts.sceneCount - 1;
  if (lastLevel < 1) return;
  for (const CheckedComponent& skill : file.ComponentsOf("InventorySkillData")) {
    const FieldValue prices = skill.Field("pricePerLevel");
    const int n = static_cast<int>(prices.size());
    if (!prices.exists() || n >= lastLevel) continue;
    const std::string missing =
        n + 1 == lastLevel ? "build index " + std::to_string(lastLevel)
                           : "build indices " + std::to_string(n + 1) + " to " + std::to_string(lastLevel);
    out.push_back(FaultLine(prices.where(), "the price table has no price for " + missing +
                                                " (expected one price for each level scene, build indices 1 to " +
                                                std::to_string(lastLevel) + ")"));
  }
}

// The save manager numbers every tile and gate by its place in its list:
// each is listed once, or its state is saved under a number never restored.
void Registry(const CheckedFile& file, const char* field, const char* typeName, const char* what, Faults& out) {
  const ComponentType* type = TypeRegistry::Get().Find(typeName);
  if (!type || !file.complete()) return;  // what a missing template would have made cannot be counted
  const std::vector<CheckedComponent> members = file.ComponentsOf(typeName);
  for (const CheckedComponent& save : file.ComponentsOf("SaveManager")) {
    const FieldValue list = save.Field(field);
    if (!list.exists()) continue;
    std::map<const Object*, size_t> listed;
    for (size_t i = 0; i < list.size(); ++i) {
      const FieldValue entry = list.At(i);
      const Object* target = entry.Target();
      const auto* component = dynamic_cast<const Component*>(target);
      if (!component) {
        out.push_back(FaultLine(entry.where(), "the entry is empty (expected a " + std::string(what) +
                                                   " of the level)"));
      } else if (!PlanTypeIsA(component->type(), type)) {
        out.push_back(FaultLine(entry.where(), "the entry is a " + component->type()->name + " (expected a " +
                                                   typeName + ")"));
      } else if (auto [it, fresh] = listed.emplace(target, i); !fresh) {
        out.push_back(FaultLine(entry.where(), "the " + std::string(what) + " of entry " + std::to_string(it->second) +
                                                   " is listed again (expected each " + what + " once)"));
      }
    }
    for (const CheckedComponent& member : members) {
      if (listed.count(member.component)) continue;
      const std::string& at = file.plan().nodes[member.node].where;
      out.push_back(FaultLine(list.where(), "the " + std::string(what) + " " + file.Describe(member.node, list.where()) +
                                                (FileOf(at) == FileOf(list.where()) ? "" : " in " + file.name()) +
                                                " is not listed (expected every " + what +
                                                " of the level once: its saved state is found by its place here)"));
    }
  }
}

}  // namespace

void CheckGameRules(const CheckedFile& file, const ContentFacts& facts, Faults& out) {
  Tiers(file, out);
  Museum(file, out);
  SkillPrices(file, facts, out);
  Registry(file, "tiles", "Tile", "tile", out);
  Registry(file, "gates", "Gate", "gate", out);
}

}  // namespace hd::check
