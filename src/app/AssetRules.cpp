// What scene data names by text and the game finds at run time: materials,
// meshes, sprites, sound clips and the parts of an animation controller.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/CheckedFile.h"
#include "platform/scene/ContentFolder.h"
#if HD_HAS_RENDER
#include "platform/render/ContentPath.h"
#endif

namespace hd::check {
namespace {

namespace fs = std::filesystem;

std::string Quoted(std::string_view s) {
  std::string out = "\"";
  out.append(s).append("\"");
  return out;
}

// Whether a content path names a file inside the content folder.
bool IsContentFile(const ContentFacts& facts, std::string_view relative) {
  // The reason Resolve puts in `why` is dropped: callers word their own fault. A path Resolve
  // refuses, a folder, or a file whose status can't be read all count as absent, the last because
  // `ec` takes the error instead of an exception.
  fs::path file;
  std::string why;
  std::error_code ec;
  return ContentFolder(facts.dir).Resolve(relative, file, why) && fs::is_regular_file(file, ec);
}

// The build turns each SVG under sprites/ into the PNG the game reads, so a
// PNG there counts as present when its source is.
std::string PictureSource(std::string_view picture) {
  // For example, "sprites/ui/coin.png" gives "sprites/ui/coin.svg", with the 4 being the length of
  // ".png". "textures/rock.png" gives an empty string, which callers take to mean that only the
  // picture itself will do.
  if (!picture.starts_with("sprites/") || !picture.ends_with(".png")) return {};
  return std::string(picture.substr(0, picture.size() - 4)) + ".svg";
}

bool IsPicture(const ContentFacts& facts, std::string_view picture) {
  if (IsContentFile(facts, picture)) return true;
  const std::string source = PictureSource(picture);
  return !source.empty() && IsContentFile(facts, source);
}

// Every value of every component of the file, records and lists included,
// with the type or record that declares it.
using Visit = std::function<void(std::string_view owner, std::string_view field, const FieldValue& value)>;

void WalkValue(std::string_view owner, std::string_view field, const FieldValue& v, const Visit& visit, int depth) {
  // The component's own field is at depth 0, so values down to depth 32 are visited and deeper
  // ones are passed over without a fault. The bound ends the recursion however deeply lists and
  // records nest.
  if (!v.exists() || depth > 32) return;
  visit(owner, field, v);
  // The list has already been visited as a value of its own; its elements now follow under the
  // same owner and field name. A visitor that handles a list as a whole must therefore test the
  // kind, or it will meet the elements a second time.
  if (v.desc()->kind == ValueKind::List) {
    for (size_t i = 0; i < v.size(); ++i) WalkValue(owner, field, v.At(i), visit, depth + 1);
  } else if (v.desc()->kind == ValueKind::Record && v.desc()->recordFields) {
    // Two tests are needed: the one above asks whether there is a function to call, this one
    // whether it returned any fields. From here down the owner is the record's name, no longer the
    // component's type.
    if (const std::vector<FieldInfo>* fields = v.desc()->recordFields())
      for (const FieldInfo& f : *fields) WalkValue(v.desc()->name, f.name, v.Field(f.name), visit, depth + 1);
  }
}

void WalkAll(const CheckedFile& file, const Visit& visit) {
  for (const CheckedComponent& c : file.AllComponents())
    for (const FieldInfo* f : c.plan->type->AllFields()) WalkValue(c.typeName(), f->name, c.Field(f->name), visit, 0);
}

bool EndsWith(std::string_view s, std::string_view end) {
  // The size test has to come first: with a shorter `s` the subtraction would wrap round and
  // substr would throw.
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// ---------------------------------------------------------------- materials

void Materials(const CheckedFile& file, const ContentFacts& facts, Faults& out) {
  // Two passes share this function: the file's own definitions are compared with the content-wide
  // table, then its textures and the names its renderers use are looked up. `here` has to be
  // filled before the renderers are checked.
  std::vector<std::pair<std::string, ContentFacts::MaterialDefinition>> defined;
  CollectMaterials(file, defined);
  std::set<std::string, std::less<>> here;
  for (const auto& [name, def] : defined) {
    here.insert(name);
    // The table has one entry a name, and that entry may be this very definition, hence the
    // comparison of `where`. A second definition with the same look is accepted. If the table has
    // "Rock" from one scene and this file gives "Rock" another color, the fault is placed here and
    // points to the other.
    auto first = facts.materials.find(name);
    if (first != facts.materials.end() && first->second.where != def.where && first->second.look != def.look)
      out.push_back(FaultLine(def.where + ".name", "material " + Quoted(name) +
                                                       " is defined twice, with another look than at " +
                                                       first->second.where +
                                                       " (one definition a name: every scene shares them)"));
  }
  for (const CheckedComponent& set : file.ComponentsOf("MaterialSet")) {
    const FieldValue list = set.Field("materials");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string texture;
      const FieldValue t = list.At(i).Field("texture");
      // An empty texture means none and passes. IsPicture also accepts the SVG source of a PNG
      // under sprites/, so the check does not depend on the build having made the PNG.
      if (t.Text(texture) && !texture.empty() && !IsPicture(facts, texture))
        out.push_back(FaultLine(t.where(), "texture " + Quoted(texture) +
                                               " does not exist (expected an image file under the content folder)"));
    }
  }
  for (const CheckedComponent& r : file.ComponentsOf("MeshRenderer")) {
    const FieldValue material = r.Field("material");
    std::string name;
    if (!material.Text(name) || name.empty() || name == "Default") continue;
    // A level may use its own materials and the persistent ones, so a name defined only in another
    // level is a fault. Any other file is held to the looser rule that some content defines the
    // name, since it does not say which scene will use it.
    if (file.isLevel() ? here.count(name) || facts.persistentMaterials.count(name) : facts.materials.count(name))
      continue;
    out.push_back(FaultLine(material.where(),
                            "material " + Quoted(name) + " is not defined (expected " +
                                (file.isLevel() ? std::string("a MaterialSet entry of that name in this scene")
                                                : std::string("a MaterialSet entry of that name in the content")) +
                                ", or \"Default\")"));
  }
}

// ---------------------------------------------------------------- meshes

void Meshes(const CheckedFile& file, const ContentFacts& facts, Faults& out) {
  for (const CheckedComponent& r : file.ComponentsOf("MeshRenderer")) {
    const FieldValue kind = r.Field("mesh");
    int value = 0, fromFile = 0;
    // The number of "File" is looked up by name in the field's own enum, so reordering the enum
    // does not break this check. Renderers with another kind of mesh are skipped, and their
    // meshFile is not looked at.
    if (!kind.Int(value) || !kind.EnumValue("File", fromFile) || value != fromFile) continue;
    const FieldValue meshFile = r.Field("meshFile");
    std::string path;
    // The result of Text is not needed: `path` starts empty, and an empty path is reported below
    // as a missing file name.
    meshFile.Text(path);
    if (path.empty()) {
      out.push_back(FaultLine(meshFile.where(), "a mesh of kind File needs its file (expected a content path)"));
    } else if (!IsContentFile(facts, path)) {
      out.push_back(FaultLine(meshFile.where(), "mesh file " + Quoted(path) +
                                                    " does not exist (expected a mesh file under the content folder)"));
    }
  }
}

// ---------------------------------------------------------------- sprites

// A text field named "sprite", "...Sprite" or "...Icon" names a sprite.
bool IsSpriteField(std::string_view field) {
  // Case matters: "buttonSprite" and "shopIcon" match, "sprites" and "icon" do not. A new field
  // that names a sprite is checked only if its name follows this pattern.
  return field == "sprite" || EndsWith(field, "Sprite") || EndsWith(field, "Icon");
}

void Sprites(const CheckedFile& file, const ContentFacts& facts, Faults& out) {
#if HD_HAS_RENDER
  // The walk reaches sprite names inside records and lists too; elements of a list carry the
  // list's field name, so a list called "...Sprite" has each of its texts checked. Without the
  // render code there is no SpriteContentPath to turn a name into a path, and this rule reports
  // nothing.
  WalkAll(file, [&](std::string_view, std::string_view field, const FieldValue& v) {
    std::string sprite;
    if (!IsSpriteField(field) || !v.Text(sprite) || sprite.empty()) return;
    const std::string path = SpriteContentPath(sprite);
    const std::string source = PictureSource(path);
    if (!IsPicture(facts, path))
      out.push_back(FaultLine(v.where(), "sprite " + Quoted(sprite) + " has no picture (expected " + path +
                                             (source.empty() ? "" : " or its source " + source) +
                                             " in the content folder)"));
  });
#else
  (void)file, (void)facts, (void)out;
#endif
}

// ---------------------------------------------------------------- sound clips

void Clips(const CheckedFile& file, const ContentFacts& facts, Faults& out) {
  auto check = [&](const std::string& clip, const std::string& where) {
    // An empty clip name means no sound and passes.
    if (clip.empty() || facts.clips.count(clip)) return;
    out.push_back(FaultLine(where, "sound clip " + Quoted(clip) +
                                       " is unknown (expected one of the game's own sounds, or sounds/" + clip +
                                       ".wav in the content folder)"));
  };
  for (const CheckedComponent& player : file.ComponentsOf("SoundPlayer")) {
    std::string clip;
    const FieldValue v = player.Field("clip");
    if (v.Text(clip)) check(clip, v.where());
  }
  // Sound effects as scene data holds them, wherever they sit.
  WalkAll(file, [&](std::string_view owner, std::string_view field, const FieldValue& v) {
    // WalkValue hands over the list and then its elements under the same two names; the kind test
    // lets the list through and turns the text elements away, so a clip is not reported twice.
    if (owner != "SFXClip" || field != "clips" || v.desc()->kind != ValueKind::List) return;
    for (size_t i = 0; i < v.size(); ++i) {
      std::string clip;
      if (v.At(i).Text(clip)) check(clip, v.At(i).where());
    }
  });
}

// ---------------------------------------------------------------- animation

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

std::vector<std::string> Names(const FieldValue& list) {
  std::vector<std::string> out;
  // Entries without a readable name are left out, so positions in the result need not match those
  // in the list. Use it for lookup by name, not by index.
  for (size_t i = 0; i < list.size(); ++i) {
    std::string name;
    if (list.At(i).Field("name").Text(name)) out.push_back(name);
  }
  return out;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A clip event calls a bindable method of a component on the controller's
// object or above it.
bool HasReceiver(const CheckedFile& file, size_t node, const std::string& method) {
  // The index is signed so that a negative parent can end the climb. From node 5 with parent 2,
  // whose parent is -1, nodes 5 and 2 are searched, nearest first.
  for (int n = static_cast<int>(node); n >= 0; n = file.plan().nodes[static_cast<size_t>(n)].parent)
    for (const PlanComponent& c : file.plan().nodes[static_cast<size_t>(n)].components)
      if (c.type->FindMethod(method)) return true;
  return false;
}

void Animation(const CheckedFile& file, Faults& out) {
  for (const CheckedComponent& controller : file.ComponentsOf("AnimationController")) {
    const FieldValue clips = controller.Field("clips"), states = controller.Field("states");
    const FieldValue transitions = controller.Field("transitions");
    // All names are gathered before any reference is checked, so the order of entries in the file
    // does not matter.
    const std::vector<std::string> clipNames = Names(clips), stateNames = Names(states);
    const std::vector<std::string> parameters = Names(controller.Field("parameters"));
    for (size_t i = 0; i < states.size(); ++i) {
      const FieldValue clip = states.At(i).Field("clip");
      std::string name;
      if (clip.Text(name) && !name.empty() && !Has(clipNames, name))
        out.push_back(FaultLine(clip.where(), "animation clip " + Quoted(name) +
                                                  " is not one of the controller's clips (expected one of " +
                                                  Listed(clipNames) + ")"));
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
      const FieldValue t = transitions.At(i);
      for (const char* end : {"from", "to"}) {
        std::string name;
        const FieldValue v = t.Field(end);
        // An empty "from" or "Any" needs no state of that name. "to" has no such exception: an
        // empty target or "Any" is looked up like any other name and reported if no state has it.
        if (!v.Text(name) || (std::string_view(end) == "from" && (name.empty() || name == "Any"))) continue;
        if (!Has(stateNames, name))
          out.push_back(FaultLine(v.where(), "state " + Quoted(name) + " is not one of the controller's states " +
                                                 "(expected one of " + Listed(stateNames) + ")"));
      }
      std::string parameter;
      const FieldValue p = t.Field("parameter");
      if (p.Text(parameter) && !parameter.empty() && !Has(parameters, parameter))
        out.push_back(FaultLine(p.where(), "parameter " + Quoted(parameter) +
                                               " is not one of the controller's parameters (expected one of " +
                                               Listed(parameters) + ")"));
    }
    // A template's receivers may sit above it in the scene that places it.
    if (!file.isLevel()) continue;
    for (size_t c = 0; c < clips.size(); ++c) {
      const FieldValue events = clips.At(c).Field("events");
      for (size_t e = 0; e < events.size(); ++e) {
        const FieldValue method = events.At(e).Field("method");
        std::string name;
        if (method.Text(name) && !name.empty() && !HasReceiver(file, controller.node, name))
          out.push_back(FaultLine(method.where(), "no component of this object or above has a bindable method " +
                                                      Quoted(name) + " (expected the clip event's receiver)"));
      }
    }
  }
}

}  // namespace

void CollectMaterials(const CheckedFile& file,
                      std::vector<std::pair<std::string, ContentFacts::MaterialDefinition>>& out) {
  // Definitions are appended in file order with repeats kept, so a caller can compare repeats;
  // `out` is not cleared first.
  for (const CheckedComponent& set : file.ComponentsOf("MaterialSet")) {
    const FieldValue list = set.Field("materials");
    for (size_t i = 0; i < list.size(); ++i) {
      const FieldValue entry = list.At(i);
      std::string name;
      if (!entry.Field("name").Text(name)) continue;
      std::string look;
      // The look is the four fields' descriptions joined in a fixed order, so two materials look
      // the same exactly when these strings match. A new field that changes how a material is
      // drawn must be added here, or differing definitions will pass as equal.
      for (const char* field : {"color", "emission", "texture", "transparent"})
        look += entry.Field(field).Describe() + ";";
      out.push_back({name, {look, entry.where()}});
    }
  }
}

// The facts must be complete before this call, since a material or clip missing from them is
// reported as a fault. Animation takes no facts because its names resolve within the controller
// and the objects of the same file.
void CheckAssets(const CheckedFile& file, const ContentFacts& facts, Faults& out) {
  Materials(file, facts, out);
  Meshes(file, facts, out);
  Sprites(file, facts, out);
  Clips(file, facts, out);
  Animation(file, out);
}

}  // namespace hd::check
