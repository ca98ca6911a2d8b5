// The only file that includes nlohmann/json (it is slow to compile): the
// JSON of scenes, templates and the build list is read here into plans.
#include "platform/scene/SceneReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace hd {
namespace {

namespace fs = std::filesystem;
// Ordered: faults are reported in the order the file is written.
using Json = nlohmann::ordered_json;

// Objects nested deeper than this are refused rather than risking the stack.
constexpr int kMaxDepth = 100;

// A fault of a file; thrown inside this file only and caught by the Read*
// functions below or, when collecting, where the reader can go on. An empty
// message stands for faults noted already.
struct ReadFault {
  // Complete as thrown: Guard and the Read* functions store the text as it is, so whoever throws
  // puts the file and the place into it.
  std::string message;
};

// Built by appending: "literal" + std::string(...) trips a false -Wrestrict in GCC 12 at -O3.
std::string Quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.append(1, '"').append(s).append(1, '"');
  return out;
}

// Lists and objects are named by kind alone, so that a message does not carry a whole subtree.
// Other values are shown as JSON, a text with its quotes.
std::string Describe(const Json& j) {
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  std::string text = j.dump();
  // Counts bytes: a dump of 50 is cut to 37 plus the three dots, 40 in all, while one of exactly
  // 40 stays whole.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

std::string Expected(std::string_view what, const Json& j) {
  return "expected " + std::string(what) + ", got " + Describe(j);
}

// Where the reader is in the document, e.g. objects[3].components[0].health.
class JsonPath {
 public:
  // Stores only the view. Literals such as "objects" last for the whole run, and keys of the
  // document last as long as the parsed Json, which the Read* functions hold until the reader is
  // done with it.
  void Push(std::string_view key) { parts_.push_back({key, 0, false}); }
  void Push(size_t index) { parts_.push_back({{}, index, true}); }
  void Pop() { parts_.pop_back(); }

  // Writes the parts from the outside in. The keys objects, 3, components, 0 and max-hp give
  // objects[3].components[0]["max-hp"]: the last is bracketed and quoted because '-' does not
  // belong to a plain key.
  std::string Text() const {
    if (parts_.empty()) return "(top level)";
    std::string out;
    for (const Part& p : parts_) {
      if (p.isIndex) {
        out.append(1, '[').append(std::to_string(p.index)).append(1, ']');
      } else if (IsPlainKey(p.key)) {
        if (!out.empty()) out += '.';
        out += p.key;
      } else {
        out.append(1, '[').append(Quoted(p.key)).append(1, ']');
      }
    }
    return out;
  }

 private:
  static bool IsPlainKey(std::string_view key) {
    // A key that starts with a digit is not plain, so the key "3" shows as ["3"] and cannot be
    // taken for the list index 3, which shows as [3].
    if (key.empty() || (key[0] >= '0' && key[0] <= '9')) return false;
    for (char c : key)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
  }
  // One step of the path; isIndex tells which of key and index counts, the other is only filled
  // in.
  struct Part {
    std::string_view key;
    size_t index;
    bool isIndex;
  };
  std::vector<Part> parts_;
};

// Ties one step of the path to a C++ scope. The destructor also runs while a ReadFault unwinds, so
// when Guard catches the fault and the reader goes on, the path is back at the part that holds the
// failed one.
class PathScope {
 public:
  // Keys are views of the document's own strings, which outlive the scope.
  PathScope(JsonPath& path, std::string_view key) : path_(path) { path_.Push(key); }
  PathScope(JsonPath& path, size_t index) : path_(path) { path_.Push(index); }
  ~PathScope() { path_.Pop(); }
  // A copy would pop the same step twice.
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  JsonPath& path_;
};

// Returns the whole file as bytes, or throws a ReadFault. With progress given, the value climbs
// from 0 to share as the chunks come in.
std::string ReadText(const fs::path& file, const std::string& display, std::atomic<float>* progress, float share) {
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  // Where it was looked for, when the short name alone does not say.
  const std::string where = display == file.string() ? std::string() : " (" + file.string() + ")";
  // Tested ahead of ec, because a missing file can set ec too and would then get the system's
  // wording instead of this one.
  if (st.type() == fs::file_type::not_found)
    throw ReadFault{display + ": cannot read the file: it does not exist" + where};
  if (ec) throw ReadFault{display + ": cannot read the file: " + ec.message() + where};
  if (!fs::is_regular_file(st)) throw ReadFault{display + ": cannot read the file: it is not a regular file" + where};
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ReadFault{display + ": cannot read the file: " + std::strerror(errno)};
  const uintmax_t size = fs::file_size(file, ec);
  if (ec) throw ReadFault{display + ": cannot read the file: " + ec.message()};
  // The size is fixed here. An empty file skips the loop, and with it the division by the size,
  // and comes back as an empty text, which Parse then reports as malformed.
  std::string text(static_cast<size_t>(size), '\0');
  constexpr size_t kChunk = 256 * 1024;
  size_t done = 0;
  while (done < text.size()) {
    const size_t n = std::min(kChunk, text.size() - done);
    in.read(text.data() + done, static_cast<std::streamsize>(n));
    // Fewer bytes than asked for means that the file shrank after its size was taken, or that the
    // read failed.
    if (static_cast<size_t>(in.gcount()) != n) throw ReadFault{display + ": cannot read the file: it ended early"};
    done += n;
    // For a file of 1 MiB and a share of 0.3, the first of the four chunks stores 0.3 * 0.25 =
    // 0.075.
    if (progress) progress->store(share * static_cast<float>(done) / static_cast<float>(text.size()));
  }
  return text;
}

Json Parse(const std::string& text, const std::string& display) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 2: syntax error ..."
    const std::string what = e.what();
    const size_t at = what.find("parse error at ");
    if (at != std::string::npos) {
      const std::string rest = what.substr(at + 15);
      const size_t colon = rest.find(": ");
      if (colon != std::string::npos)
        throw ReadFault{display + ": " + rest.substr(0, colon) + ": malformed JSON: " + rest.substr(colon + 2)};
    }
    // A text of another form is passed on whole, so that nothing of the cause is lost.
    throw ReadFault{display + ": malformed JSON: " + what};
  }
}

// Turns one file's JSON into a plan. Every fault throws a ReadFault naming
// the file, the JSON path and what was expected; when collecting, the parts
// that can be left out catch it (Guard) and the reader goes on.
class Reader {
 public:
  // Serves a single read: Scene or Template runs once, then Finish or Abandon takes the results
  // out. The templates and the chain are held by reference and must outlive the reader.
  Reader(std::string file, TemplateSource& templates, std::vector<std::string>& chain, ReadMode mode)
      : file_(std::move(file)), templates_(templates), chain_(chain), collect_(mode == ReadMode::Collect) {
    plan_ = std::make_shared<ScenePlan>();
    plan_->file = file_;
  }

  void Scene(const Json& doc, std::atomic<float>* progress) {
    if (!doc.is_object()) Fail(Expected("a scene { \"objects\": [ ... ] }", doc));
    // The loop only finds the list and checks the keys; the objects are read after it. The pointer
    // stays good because the document is not changed while it is read.
    const Json* objects = nullptr;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      PathScope at(path_, it.key());
      Guard([&] {
        if (it.key() != "objects") Fail("unknown key; a scene file holds { \"objects\": [ ... ] }");
        if (!it.value().is_array()) Fail(Expected("a list of objects", it.value()));
        objects = &it.value();
      });
    }
    if (!objects) {
      // Faults can be here only when collecting: a wrong "objects" value or an unknown key was
      // noted in the loop. A second message about the missing list is spared, but the empty fault
      // still ends the read without a plan.
      if (!faults_.empty()) AlreadyNoted();
      Fail("a scene file needs \"objects\": [ ... ]");
    }
    PathScope at(path_, "objects");
    const size_t n = objects->size();
    // An empty list skips the loop, so n is not 0 where it divides. With four objects the progress
    // goes 0.675, 0.75, 0.825, 0.9.
    for (size_t i = 0; i < n; ++i) {
      PathScope item(path_, i);
      // Parent -1 marks an object at the top. Each object has its own Guard, so when collecting, a
      // bad one does not keep the following ones from being read.
      Guard([&] { Entry((*objects)[i], -1, 0); });
      // Clamped: 0.6f + 0.3f rounds to just above 0.9, which a loading screen must never see early.
      if (progress) progress->store(std::min(0.9f, 0.6f + 0.3f * static_cast<float>(i + 1) / static_cast<float>(n)));
    }
    // Comes last, once every id of the file is in ids_, so that a reference may name an object
    // written further down.
    Resolve();
  }

  void Template(const Json& doc) {
    if (!doc.is_object()) Fail(Expected("a template { \"object\": { ... } }", doc));
    const Json* object = nullptr;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      PathScope at(path_, it.key());
      Guard([&] {
        if (it.key() != "object") Fail("unknown key; a template file holds { \"object\": { ... } }");
        object = &it.value();
      });
    }
    if (!object) {
      if (!faults_.empty()) AlreadyNoted();
      Fail("a template file needs \"object\": { ... }");
    }
    PathScope at(path_, "object");
    // Not guarded: a fault of the root as such leaves this method and ends the read. Faults in its
    // keys, components or children are still caught one by one further in when collecting.
    Entry(*object, -1, 0);
    // A template is one tree: without its root there is nothing to copy.
    if (nodes().empty()) AlreadyNoted();
    Resolve();
  }

  // The plan and, when collecting, every fault noted (the first one is the error).
  PlanResult Finish() {
    PlanResult out;
    // Copied before the list is moved away below. When collecting, a plan can come back together
    // with an error; it then lacks the parts that failed.
    if (!faults_.empty()) out.error = faults_.front();
    out.plan = std::move(plan_);
    out.faults = std::move(faults_);
    return out;
  }
  // A fault that ends the read: no plan.
  PlanResult Abandon(std::string message) {
    // An empty message adds nothing, since its faults are in the list already. As Finish reports
    // the front of the list, a collecting read gives the first fault noted as the error, not the
    // one that ended it.
    if (!message.empty()) faults_.push_back(std::move(message));
    PlanResult out = Finish();
    out.plan.reset();
    return out;
  }

 private:
  // The path is put into words here, before the throw, because unwinding pops it. A name given as
  // a number reads like "level.json: objects[3].name: expected a name (a text), got 5".
  [[noreturn]] void Fail(const std::string& what) const { throw ReadFault{file_ + ": " + path_.Text() + ": " + what}; }
  // The part that failed was noted already: leave out what holds it too.
  [[noreturn]] static void AlreadyNoted() { throw ReadFault{}; }

  // Runs one part of the file that can be left out. Collecting, a fault in
  // it is noted and false returned; otherwise the fault ends the read.
  template <class F>
  bool Guard(F&& part) {
    if (!collect_) {
      part();
      return true;
    }
    // Only a ReadFault is caught; another exception ends the read in both modes. What the part
    // changed before the fault stays changed, which is why components, records, lists and bindings
    // are built as locals and handed over when finished.
    try {
      part();
      return true;
    } catch (ReadFault& fault) {
      if (!fault.message.empty()) faults_.push_back(std::move(fault.message));
      return false;
    }
  }

  // Where the reader is, for the check's own messages (kept only when collecting).
  std::string Here() const { return collect_ ? file_ + ": " + path_.Text() : std::string(); }

  // Adding a node may move all of them, so across calls that add some, such as Entry for a child,
  // a node is kept by its index and not by reference.
  std::vector<PlanNode>& nodes() { return plan_->nodes; }

  void Resolve() {
    // Collecting, the faults go straight into faults_ and the returned text is not used. Otherwise
    // that text ends the read.
    std::string error = ResolvePlanReferences(*plan_, ids_, collect_ ? &faults_ : nullptr);
    if (!error.empty() && !collect_) throw ReadFault{std::move(error)};
  }

  // --- objects

  void Entry(const Json& j, int parent, int depth) {
    // A top object has depth 0, so depth 100 still passes and 101 is refused. The check comes
    // before anything is added for the object.
    if (depth > kMaxDepth) Fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    if (!j.is_object()) Fail(Expected("an object { \"name\": ..., \"components\": [ ... ] }", j));
    // The key alone decides, whatever its value; a wrong value is reported by TemplateEntry. Such
    // an entry takes neither components nor children.
    if (j.contains("template")) {
      TemplateEntry(j, parent, depth);
    } else {
      Object(j, parent, depth);
    }
  }

  void Object(const Json& j, int parent, int depth) {
    // Nodes lie parent first, each followed by its whole subtree, so index up to but not including
    // end is the object with everything below it. An object at 5 with two childless children has
    // them at 6 and 7 and gets end 8.
    const int index = static_cast<int>(nodes().size());
    nodes().emplace_back();
    nodes().back().parent = parent;
    nodes().back().depth = depth;
    nodes().back().where = Here();
    // Both lists are only remembered in the loop and read after it. The object's own values are
    // therefore set first, in whatever order the keys are written.
    const Json* components = nullptr;
    const Json* children = nullptr;
    bool named = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
      PathScope at(path_, it.key());
      const std::string& key = it.key();
      Guard([&] {
        if (key == "components") {
          if (!it.value().is_array()) Fail(Expected("a list of components", it.value()));
          components = &it.value();
        } else if (key == "children") {
          if (!it.value().is_array()) Fail(Expected("a list of objects", it.value()));
          children = &it.value();
        } else if (!CommonKey(key, it.value(), index, named)) {
          Fail(
              "unknown key; an object takes id, name, tag, layer, position, rotation, scale, active, components "
              "and children");
        }
      });
    }
    // This reference holds while the components are read, since they add no nodes. Reading the
    // children does add nodes, so it must not be used after that, and the last line looks the node
    // up again.
    PlanNode& node = nodes()[static_cast<size_t>(index)];
    // An object with the id "door" and no name is called "door". An empty name that was written
    // counts as given and is kept.
    if (!named && !node.id.empty()) node.name = node.id;
    if (components) {
      PathScope at(path_, "components");
      node.components.reserve(components->size());
      for (size_t i = 0; i < components->size(); ++i) {
        PathScope item(path_, i);
        Guard([&] { node.components.push_back(Component((*components)[i])); });
      }
    }
    if (children) {
      PathScope at(path_, "children");
      for (size_t i = 0; i < children->size(); ++i) {
        PathScope item(path_, i);
        Guard([&] { Entry((*children)[i], index, depth + 1); });
      }
    }
    // Has to wait for the children, as each may add a subtree of any size. Children that were left
    // out simply do not count.
    nodes()[static_cast<size_t>(index)].end = static_cast<int>(nodes().size());
  }

  // A copy of a template's objects, then the entry's own values and overrides.
  void TemplateEntry(const Json& j, int parent, int depth) {
    const Json& nameJson = j["template"];
    TemplateLookup found;
    {
      PathScope at(path_, "template");
      if (!nameJson.is_string() || nameJson.get_ref<const std::string&>().empty())
        Fail(Expected("a template name", nameJson));
      found = templates_.FindTemplate(nameJson.get_ref<const std::string&>(), chain_);
      if (!found.plan) {
        // With faultInFile set the error is used as it stands. Otherwise it gets this entry's file
        // and path in front.
        const std::string message = found.faultInFile ? found.error : file_ + ": " + path_.Text() + ": " + found.error;
        if (!collect_) throw ReadFault{message};
        faults_.push_back(message);
      }
    }
    if (!found.plan) {
      StandIn(j, parent, depth);
      return;
    }
    // The indices in the template's plan count from 0 and are shifted by base. Say base is 10 and
    // the entry has parent 4 and depth 2: a root with one child becomes node 10 with parent 4, end
    // 12 and depth 2, and the child node 11 with parent 10, end 12 and depth 3.
    const int base = static_cast<int>(nodes().size());
    for (const PlanNode& src : found.plan->nodes) {
      // The nodes are copied, so that this entry's values and overrides are written to nodes of
      // its own.
      nodes().push_back(src);
      PlanNode& n = nodes().back();
      n.parent = src.parent < 0 ? parent : src.parent + base;
      n.end = src.end + base;
      n.depth = src.depth + depth;
    }
    // Ids deeper in the copy stay on their nodes but are not entered in ids_ here, so two entries
    // of one template do not clash over them.
    nodes()[static_cast<size_t>(base)].id.clear();  // the template's own id is not one of this file's
    nodes()[static_cast<size_t>(base)].where = Here();
    // CommonKey needs the flag, but it is not looked at afterwards: an entry without a name keeps
    // the one from the template's root, even when it has an id. Object and StandIn fall back to
    // the id instead.
    bool named = false;
    const Json* set = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
      PathScope at(path_, it.key());
      const std::string& key = it.key();
      if (key == "template") continue;
      Guard([&] {
        if (key == "set") {
          set = &it.value();
        } else if (!CommonKey(key, it.value(), base, named)) {
          Fail(
              "unknown key; a template entry takes template, id, name, tag, layer, position, rotation, scale, "
              "active and set");
        }
      });
    }
    if (set) {
      PathScope at(path_, "set");
      // The entry's own values are set by now. If "set" is not an object the fault leaves this
      // method, but the copied nodes are complete at this point and stay in the plan when
      // collecting.
      Overrides(*set, base);
    }
  }

  // Collecting: an empty object in place of a template that could not be
  // read, with the entry's id, so that what refers to it is not reported too.
  void StandIn(const Json& j, int parent, int depth) {
    const int index = static_cast<int>(nodes().size());
    nodes().emplace_back();
    PlanNode& n = nodes().back();
    n.parent = parent;
    n.depth = depth;
    n.end = index + 1;
    n.where = Here();
    n.standIn = true;
    bool named = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
      PathScope at(path_, it.key());
      if (it.key() != "template" && it.key() != "set") Guard([&] { CommonKey(it.key(), it.value(), index, named); });
    }
    if (!named && !nodes()[static_cast<size_t>(index)].id.empty())
      nodes()[static_cast<size_t>(index)].name = nodes()[static_cast<size_t>(index)].id;
  }

  // The keys plain objects and template entries share.
  bool CommonKey(const std::string& key, const Json& v, int index, bool& named) {
    // Fills one key into the node at index. False means that the key is not a shared one; the
    // message is left to the caller, since the keys allowed differ. No node is added here, so the
    // reference holds throughout.
    PlanNode& n = nodes()[static_cast<size_t>(index)];
    if (key == "id") {
      if (!v.is_string() || v.get_ref<const std::string&>().empty()) Fail(Expected("an id (a text)", v));
      const std::string& id = v.get_ref<const std::string&>();
      if (id.find('/') != std::string::npos) Fail("an id may not contain '/', got " + Quoted(id));
      // On a duplicate the map keeps the first node and this one stays without an id. The message
      // names the place of the first, such as objects[0].id, which is recorded for each id that
      // gets in.
      auto [it, fresh] = ids_.emplace(id, index);
      if (!fresh) Fail("duplicate id " + Quoted(id) + " (first given at " + idPlaces_[id] + ")");
      idPlaces_[id] = path_.Text();
      n.id = id;
    } else if (key == "name") {
      if (!v.is_string()) Fail(Expected("a name (a text)", v));
      n.name = v.get<std::string>();
      named = true;
    } else if (key == "tag") {
      if (!v.is_string()) Fail(Expected("a tag (a text)", v));
      n.tag = v.get<std::string>();
    } else if (key == "layer") {
      const int layer = Whole(v);
      if (layer < 0 || layer > 31) Fail("expected a layer from 0 to 31, got " + std::to_string(layer));
      n.layer = layer;
    } else if (key == "position") {
      n.position = Numbers<Vec3>(v, "a position [x, y, z]");
    } else if (key == "rotation") {
      // Files hold angles in degrees, plans hold the quaternion made from them.
      n.rotation = Quat::Euler(Numbers<Vec3>(v, "a rotation [x, y, z] in degrees"));
    } else if (key == "scale") {
      n.scale = Numbers<Vec3>(v, "a scale [x, y, z]");
    } else if (key == "active") {
      if (!v.is_boolean()) Fail(Expected("true or false", v));
      n.active = v.get<bool>();
    } else {
      return false;
    }
    return true;
  }

  // "Type.field" on the template's root, or "child/path:Type.field" below it.
  void Overrides(const Json& set, int base) {
    if (!set.is_object()) Fail(Expected("an object of \"Type.field\": value", set));
    for (auto it = set.begin(); it != set.end(); ++it) {
      PathScope at(path_, it.key());
      // Each override is guarded by itself, so when collecting, a bad one is noted and the others
      // still apply.
      Guard([&] { Override(it.key(), it.value(), base); });
    }
  }

  void Override(std::string_view key, const Json& value, int base) {
    // The key is cut at the first ':' and then at the first '.'. So "arm/hand:Health.max" gives
    // the object path arm/hand, the type Health and the field max; "Health.max" leaves the path
    // empty, which stands for the root.
    const size_t colon = key.find(':');
    const std::string_view objectPath = colon == std::string_view::npos ? std::string_view() : key.substr(0, colon);
    const std::string_view member = colon == std::string_view::npos ? key : key.substr(colon + 1);
    const size_t dot = member.find('.');
    // Refuses a member without a dot and one with nothing before or after it: "Health", ".max" and
    // "Health.".
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == member.size())
      Fail("expected a key \"Type.field\" or \"child/path:Type.field\"");
    const std::string_view typeName = member.substr(0, dot);
    const std::string_view fieldName = member.substr(dot + 1);
    const int node = FindPlanNodeUnder(*plan_, base, objectPath);
    if (node < 0) Fail("the template has no object " + Quoted(objectPath));
    const ComponentType* type = TypeRegistry::Get().Find(typeName);
    if (!type) Fail("unknown component type " + Quoted(typeName));
    PlanNode& target = nodes()[static_cast<size_t>(node)];
    const int c = FindPlanComponent(target, type);
    // An override changes a component that the template has; it does not add one.
    if (c < 0) Fail(Quoted(target.name) + " has no " + std::string(typeName) + " component");
    PlanComponent& component = target.components[static_cast<size_t>(c)];
    const FieldInfo* field = component.type->FindField(fieldName);
    if (!field) Fail(std::string(typeName) + " has no field " + Quoted(fieldName));
    // Value runs before SetPlanField is entered, so a value that fails leaves the component's
    // fields as the template had them.
    SetPlanField(component.fields, field, Value(value, field->type()), Here());
  }

  PlanComponent Component(const Json& j) {
    if (!j.is_object()) Fail(Expected("a component { \"type\": ... }", j));
    PlanComponent out;
    out.where = Here();
    // Looked up ahead of the loop, because the type decides how the other keys are read. It may
    // therefore stand anywhere in the object.
    auto typeIt = j.find("type");
    if (typeIt == j.end()) Fail("a component needs \"type\": \"<TypeName>\"");
    {
      PathScope at(path_, "type");
      if (!typeIt->is_string()) Fail(Expected("a component type name", *typeIt));
      const std::string& name = typeIt->get_ref<const std::string&>();
      out.type = TypeRegistry::Get().Find(name);
      if (!out.type) Fail("unknown component type " + Quoted(name));
      if (!out.type->create) Fail(name + " cannot be made from a file (it is abstract or needs arguments)");
    }
    out.fields.reserve(j.size());
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
      PathScope at(path_, key);
      // When collecting, a bad field costs only that field, whereas a bad type above fails the
      // whole component.
      Guard([&] {
        // Taken before the fields are searched, so a field of the type with this very name cannot
        // be set from here. The return leaves only the lambda, and the loop goes on.
        if (key == "enabled") {
          if (!it.value().is_boolean()) Fail(Expected("true or false", it.value()));
          out.enabled = it.value().get<bool>();
          return;
        }
        const FieldInfo* field = out.type->FindField(key);
        if (!field) Fail(out.type->name + " has no field " + Quoted(key));
        SetPlanField(out.fields, field, Value(it.value(), field->type()), Here());
      });
    }
    return out;
  }

  // --- values

  PlanValue Value(const Json& j, const TypeDesc* d) {
    // The kind decides which JSON is accepted and which C++ type lands in data. In most cases the
    // descriptor is checked before the JSON, so that a field type that cannot be read gets that
    // message whatever was written. Record and List call back here for their parts.
    PlanValue v;
    v.desc = d;
    switch (d->kind) {
      case ValueKind::Bool:
        if (!j.is_boolean()) Fail(Expected("true or false", j));
        v.data = j.get<bool>();
        break;
      case ValueKind::Int:
        if (!d->setInt) Unsupported(d);
        // Both branches give an int, so data holds the same type for masks and for plain numbers.
        v.data = d->cppType == typeid(uint32_t) ? Mask(j) : Whole(j);
        break;
      case ValueKind::Float:
        if (d->cppType != typeid(float) && d->cppType != typeid(double)) Unsupported(d);
        if (!j.is_number()) Fail(Expected("a number", j));
        // Held as a double for float and double fields alike.
        v.data = j.get<double>();
        break;
      case ValueKind::String:
        if (d->cppType != typeid(std::string)) Unsupported(d);
        if (!j.is_string()) Fail(Expected("a text", j));
        v.data = j.get<std::string>();
        break;
      case ValueKind::Vec2:
        if (d->cppType != typeid(Vec2)) Unsupported(d);
        v.data = Numbers<Vec2>(j, "[x, y]");
        break;
      case ValueKind::Vec3:
        if (d->cppType != typeid(Vec3)) Unsupported(d);
        v.data = Numbers<Vec3>(j, "[x, y, z]");
        break;
      case ValueKind::Quat:
        if (d->cppType != typeid(Quat)) Unsupported(d);
        v.data = Quat::Euler(Numbers<Vec3>(j, "a rotation [x, y, z] in degrees"));
        break;
      case ValueKind::Color:
        if (d->cppType != typeid(ColorRGBA)) Unsupported(d);
        v.data = Colour(j);
        break;
      case ValueKind::Enum:
        if (!d->setInt) Unsupported(d);
        v.data = Enum(j, d);
        break;
      case ValueKind::ObjectRef:
      case ValueKind::ComponentRef:
        if (!d->assignRef) Unsupported(d);
        // Both kinds are read alike; only a component reference may also have the key "component".
        v.data = Reference(j, d->kind == ValueKind::ComponentRef);
        break;
      case ValueKind::Record:
        v.data = Record(j, d);
        break;
      case ValueKind::List:
        v.data = List(j, d);
        break;
      case ValueKind::Event:
        if (!d->asEvent) Unsupported(d);
        v.data = Bindings(j);
        break;
    }
    return v;
  }

  [[noreturn]] void Unsupported(const TypeDesc* d) const {
    Fail("fields of type " + d->name + " cannot be read from a file");
  }

  int Whole(const Json& j) const {
    // Has to come first. The library counts unsigned numbers as integers too, and
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range check below.
    if (j.is_number_unsigned()) {
      const uint64_t u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(INT_MAX))
        Fail("expected a whole number up to " + std::to_string(INT_MAX) + ", got " + Describe(j));
      return static_cast<int>(u);
    }
    if (j.is_number_integer()) {
      const int64_t i = j.get<int64_t>();
      if (i < INT_MIN || i > INT_MAX)
        Fail("expected a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + ", got " +
             Describe(j));
      return static_cast<int>(i);
    }
    if (j.is_number_float()) {
      const double f = j.get<double>();
      // Numbers such as 3.0 or 1e3 are parsed as floats but are whole, so they are accepted. The
      // range is tested before the cast, as converting a double that does not fit is undefined.
      // 2.5 falls through to the fault.
      if (std::floor(f) == f && f >= INT_MIN && f <= INT_MAX) return static_cast<int>(f);
    }
    Fail(Expected("a whole number", j));
  }

  // Scene-data fields of 32 unsigned bits are layer masks, bit n for layer
  // n: a whole number, or the list of the layers. Kept as the int of the
  // same bits (the field's setter turns it back).
  int Mask(const Json& j) {
    // The list [0, 3] gives 1 | 8 = 9, the same as writing 9. An empty list gives 0, and a layer
    // given twice changes nothing.
    uint32_t mask = 0;
    if (j.is_array()) {
      for (size_t i = 0; i < j.size(); ++i) {
        PathScope at(path_, i);
        if (!j[i].is_number()) Fail(Expected("a layer from 0 to 31", j[i]));
        const int layer = Whole(j[i]);
        // Must stand before the shift: moving a 32-bit value by a negative count or by 32 or more
        // is undefined.
        if (layer < 0 || layer > 31) Fail("expected a layer from 0 to 31, got " + std::to_string(layer));
        mask |= 1u << layer;
      }
    } else if (j.is_number_unsigned() && j.get<uint64_t>() <= UINT32_MAX) {
      mask = static_cast<uint32_t>(j.get<uint64_t>());
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>() && j.get<double>() >= 0 &&
               j.get<double>() <= UINT32_MAX) {
      // Lets whole numbers written as 8.0 or 1e3 through, as Whole does. A negative number meets
      // none of these conditions and is refused.
      mask = static_cast<uint32_t>(j.get<double>());
    } else {
      Fail(Expected("a layer mask: a whole number from 0 to 4294967295 (bit n for layer n) or a list of layers "
                    "from 0 to 31",
                    j));
    }
    // For instance 4294967295, all the layers, comes back as -1.
    return static_cast<int>(mask);
  }

  // Vec2 or Vec3 from [x, y] / [x, y, z].
  template <class V>
  V Numbers(const Json& j, std::string_view what) const {
    constexpr size_t n = std::is_same_v<V, Vec2> ? 2 : 3;
    // The length must match exactly. A wrong element fails the value as a whole, with the path of
    // the list and not of the element.
    if (!j.is_array() || j.size() != n) Fail(Expected(what, j));
    float f[n];
    for (size_t i = 0; i < n; ++i) {
      if (!j[i].is_number()) Fail(Expected(what, j));
      f[i] = j[i].get<float>();
    }
    // Decided at compile time, since f has no third element when V is Vec2.
    if constexpr (n == 2) {
      return V{f[0], f[1]};
    } else {
      return V{f[0], f[1], f[2]};
    }
  }

  ColorRGBA Colour(const Json& j) const {
    constexpr std::string_view what = "a colour [r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\"";
    ColorRGBA c;
    if (j.is_string()) {
      if (!ColorRGBA::TryParseHex(j.get_ref<const std::string&>(), c)) Fail(Expected(what, j));
      return c;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(Expected(what, j));
    // Alpha starts at 1, so [1, 0, 0] gives an opaque red, while a fourth number replaces it.
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) Fail(Expected(what, j));
      f[i] = j[i].get<float>();
    }
    return {f[0], f[1], f[2], f[3]};
  }

  int Enum(const Json& j, const TypeDesc* d) const {
    if (j.is_string()) {
      const std::string& name = j.get_ref<const std::string&>();
      // Names must match exactly, case included.
      for (const auto& [valueName, value] : d->enumValues)
        if (valueName == name) return value;
      std::string names;
      for (const auto& [valueName, value] : d->enumValues) names += (names.empty() ? "" : ", ") + valueName;
      // An enum registered without names can only be given as a number, so the message says that
      // instead of showing an empty list.
      if (names.empty())
        Fail(Quoted(name) + " is not a " + d->name + " (its values have no names: give a whole number)");
      Fail(Quoted(name) + " is not a " + d->name + " (expected one of " + names + ", or a whole number)");
    }
    // Taken as it is, without looking for it among the named values.
    if (j.is_number()) return Whole(j);
    Fail(Expected("a " + d->name + " value name or a whole number", j));
  }

  // { "ref": "<id path>" } or, for a component, { "ref": ..., "component": "<Type>" }; null for none.
  PlanRef Reference(const Json& j, bool allowComponent) {
    PlanRef r;
    // None is kept as an empty path. A reference that was written cannot look like it, because an
    // empty or absent "ref" is refused below.
    if (j.is_null()) return r;
    if (!j.is_object()) Fail(Expected("a reference { \"ref\": \"<id path>\" } or null", j));
    // The keys have no Guard of their own: half a reference is of no use, so the first fault fails
    // all of it.
    for (auto it = j.begin(); it != j.end(); ++it) {
      PathScope at(path_, it.key());
      const Json& v = it.value();
      if (it.key() == "ref") {
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) Fail(Expected("an id path", v));
        r.path = v.get<std::string>();
      } else if (it.key() == "component" && allowComponent) {
        if (!v.is_string()) Fail(Expected("a component type name", v));
        r.component = TypeRegistry::Get().Find(v.get_ref<const std::string&>());
        if (!r.component) Fail("unknown component type " + Quoted(v.get_ref<const std::string&>()));
      } else {
        Fail(allowComponent ? "unknown key; a reference takes ref and component"
                            : "unknown key; an object reference takes only ref");
      }
    }
    if (r.path.empty()) Fail("a reference needs \"ref\": \"<id path>\"");
    // Built in both modes, where Here() would be empty unless collecting, because path_ has moved
    // on by the time references are resolved.
    r.where = file_ + ": " + path_.Text();
    return r;
  }

  PlanRecord Record(const Json& j, const TypeDesc* d) {
    const std::vector<FieldInfo>* fields = d->recordFields ? d->recordFields() : nullptr;
    if (!fields) Fail(d->name + " has no registered fields");
    if (!j.is_object()) Fail(Expected("an object of " + d->name + " fields", j));
    PlanRecord out;
    out.reserve(j.size());
    bool bad = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
      PathScope at(path_, it.key());
      // Guard is called for every key, as |= does not stop early. All faults of the record are
      // noted before it is given up. Fields the file does not mention are simply absent from the
      // result.
      bad |= !Guard([&] {
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : *fields)
          if (f.name == it.key()) field = &f;
        if (!field) Fail(d->name + " has no field " + Quoted(it.key()));
        SetPlanField(out, field, Value(it.value(), field->type()), Here());
      });
    }
    if (bad) AlreadyNoted();  // a record with a hole would stand for one never written
    return out;
  }

  PlanList List(const Json& j, const TypeDesc* d) {
    // A list type must be able to name its element type, change its length and reach its elements;
    // lacking one of these it cannot be read.
    if (!d->element || !d->resize || !d->at) Unsupported(d);
    if (!j.is_array()) Fail(Expected("a list [ ... ]", j));
    const TypeDesc* element = d->element();
    PlanList out;
    out.reserve(j.size());
    bool bad = false;
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope at(path_, i);
      // As in Record, the loop goes on after a bad element so that each one is reported with its
      // own index.
      bad |= !Guard([&] { out.push_back(Value(j[i], element)); });
    }
    if (bad) AlreadyNoted();  // a shorter list would be wrong in its own way
    return out;
  }

  PlanBindings Bindings(const Json& j) {
    if (!j.is_array()) Fail(Expected("a list of bindings [ { \"target\": ..., \"method\": ... } ]", j));
    PlanBindings out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope item(path_, i);
      Guard([&] { out.push_back(Binding(j[i])); });  // a bad binding alone is left out
    }
    return out;
  }

  PlanBinding Binding(const Json& b) {
    if (!b.is_object()) Fail(Expected("a binding { \"target\": ..., \"method\": ... }", b));
    PlanBinding pb;
    pb.where = file_ + ": " + path_.Text();
    for (auto it = b.begin(); it != b.end(); ++it) {
      PathScope at(path_, it.key());
      const std::string& key = it.key();
      const Json& v = it.value();
      if (key == "target") {
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) Fail(Expected("an id path", v));
        pb.target.path = v.get<std::string>();
      } else if (key == "component") {
        if (!v.is_string()) Fail(Expected("a component type name", v));
        pb.target.component = TypeRegistry::Get().Find(v.get_ref<const std::string&>());
        if (!pb.target.component) Fail("unknown component type " + Quoted(v.get_ref<const std::string&>()));
      } else if (key == "method") {
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) Fail(Expected("a method name", v));
        pb.method = v.get<std::string>();
      } else if (key == "arg") {
        Argument(v, pb);
      } else {
        Fail("unknown key; a binding takes target, component, method and arg");
      }
    }
    // Checked after the loop, as the keys may come in any order. Component and arg may be left
    // out.
    if (pb.target.path.empty()) Fail("a binding needs \"target\": \"<id path>\"");
    if (pb.method.empty()) Fail("a binding needs \"method\": \"<Name>\"");
    // The target is a plain key of the binding and not an object of its own, so it shares the
    // binding's place.
    pb.target.where = pb.where;
    return pb;
  }

  // The constant; checked against the method once the target is known.
  void Argument(const Json& v, PlanBinding& b) {
    b.hasArg = true;
    if (v.is_boolean()) {
      b.arg = v.get<bool>();
    } else if (v.is_number_integer()) {
      b.arg = Whole(v);
    } else if (v.is_number_float()) {
      b.arg = v.get<float>();
    } else if (v.is_string()) {
      b.arg = v.get<std::string>();
    } else if (v.is_object()) {
      // A component is allowed here in any case, since the method's parameter is not known yet. A
      // null ends in the fault below, unlike in a reference field.
      b.refArg = Reference(v, true);
      b.argIsRef = true;
    } else {
      Fail(Expected("true or false, a number, a text or { \"ref\": \"<id path>\" }", v));
    }
  }

  std::string file_;
  TemplateSource& templates_;
  std::vector<std::string>& chain_;
  const bool collect_;
  std::vector<std::string> faults_;  // collecting: every fault so far
  std::shared_ptr<ScenePlan> plan_;
  JsonPath path_;
  // Index of the node for each id written in this file, handed to ResolvePlanReferences at the
  // end.
  std::unordered_map<std::string, int> ids_;
  std::unordered_map<std::string, std::string> idPlaces_;  // where each id was given, for duplicates
};

}  // namespace

PlanResult ReadScenePlan(const fs::path& file, const std::string& displayName, TemplateSource& templates,
                         std::atomic<float>* progress, ReadMode mode) {
  std::vector<std::string> chain;
  // Made outside the try, so that the handlers can still reach the faults it has noted.
  Reader reader(displayName, templates, chain, mode);
  try {
    // Progress goes from 0 to 0.3 while the file is read and jumps to 0.6 once it is parsed, as
    // parsing gives no steps of its own. Scene then takes it to 0.9.
    Json doc = Parse(ReadText(file, displayName, progress, 0.3f), displayName);
    if (progress) progress->store(0.6f);
    reader.Scene(doc, progress);
    // Needed for a scene without objects, whose loop stores nothing.
    if (progress) progress->store(0.9f);
    return reader.Finish();
  } catch (const ReadFault& fault) {
    // ReadFault does not derive from std::exception and so needs a handler of its own.
    return reader.Abandon(fault.message);
  } catch (const std::exception& e) {
    return reader.Abandon(displayName + ": cannot read the file: " + e.what());
  }
}

PlanResult ReadTemplatePlan(const fs::path& file, const std::string& displayName, TemplateSource& templates,
                            std::vector<std::string>& chain, ReadMode mode) {
  // Works like ReadScenePlan but with the caller's chain, where a scene starts with an empty one,
  // and without progress.
  Reader reader(displayName, templates, chain, mode);
  try {
    Json doc = Parse(ReadText(file, displayName, nullptr, 0), displayName);
    reader.Template(doc);
    return reader.Finish();
  } catch (const ReadFault& fault) {
    return reader.Abandon(fault.message);
  } catch (const std::exception& e) {
    return reader.Abandon(displayName + ": cannot read the file: " + e.what());
  }
}

BuildListResult ReadBuildList(const fs::path& file, const std::string& displayName) {
  BuildListResult out;
  try {
    const Json doc = Parse(ReadText(file, displayName, nullptr, 0), displayName);
    const std::string shape = "expected { \"scenes\": [ \"scenes/boot.json\", ... ] }";
    // The size and the key together mean that "scenes" is there and is the only key. There is no
    // collecting here: the first fault ends the read.
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("scenes"))
      throw ReadFault{displayName + ": (top level): " + shape + ", got " + Describe(doc)};
    const Json& scenes = doc["scenes"];
    if (!scenes.is_array()) throw ReadFault{displayName + ": scenes: " + Expected("a list of scene paths", scenes)};
    for (size_t i = 0; i < scenes.size(); ++i) {
      if (!scenes[i].is_string())
        throw ReadFault{displayName + ": scenes[" + std::to_string(i) +
                        "]: " + Expected("a scene path relative to the content folder", scenes[i])};
      // Kept as written and in the order of the file; whether such a scene exists is not looked at
      // here.
      out.scenes.push_back(scenes[i].get<std::string>());
    }
  } catch (const ReadFault& fault) {
    // Drops the paths read before the fault, so that an error does not come with half a list.
    out.scenes.clear();
    out.error = fault.message;
  } catch (const std::exception& e) {
    out.scenes.clear();
    out.error = displayName + ": cannot read the file: " + e.what();
  }
  return out;
}

}  // namespace hd
