/*
 * Loads layout JSON, checks it, and builds scene objects from it. AddFile validates a whole
 * document before storing its templates, scene objects and styles; CheckTemplateUse then looks at
 * how the templates refer to each other. Building has two phases: BuildNode creates objects and
 * components and queues the component fields, and LoadFields runs once the tree is complete, so a
 * field may name an object built later. Objects keep a pointer to the JSON they came from, which
 * Clone builds from again, so that JSON has to outlive them. CheckWiring does a trial build in a
 * scratch scene to test names and calls.
 */
#include "engine/scene/Resources.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/PlainFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MethodCall.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The result points into values and lives no longer than it does. Anything but an object counts as
// having no fields.
const nlohmann::json* Field(const nlohmann::json& values, std::string_view key) {
  if (!values.is_object()) return nullptr;
  auto it = values.find(key);
  return it == values.end() ? nullptr : &*it;
}

// Fewer than two elements give the whole default; otherwise each bad or absent element takes its
// own. With default {0, 0, 5}, [1, 2] gives {1, 2, 5} and [1, "x", 3] gives {1, 0, 3}.
Vec3 ReadVector(const nlohmann::json* v, Vec3 def) {
  if (!v || !v->is_array() || v->size() < 2) return def;
  const auto at = [&](size_t i, float d) {
    return i < v->size() && (*v)[i].is_number() ? (*v)[i].get<float>() : d;
  };
  return {at(0, def.x), at(1, def.y), at(2, def.z)};
}

// How many template expansions may nest along one path of a build; BuildNode counts them in its
// depth argument.
constexpr int kMaxTemplateDepth = 16;
// Deeper trees than these are refused when a file loads: building and reading them recurses.
constexpr int kMaxObjectDepth = 64;
constexpr int kMaxValueDepth = 32;
// The objects one template or the scene may stand for once every template in it is expanded.
constexpr int64_t kMaxExpandedObjects = 200000;

// Readers that never throw: a description made by code may hold anything.
std::string StringOr(const nlohmann::json& d, std::string_view key, std::string def) {
  const nlohmann::json* v = Field(d, key);
  return v && v->is_string() ? v->get<std::string>() : def;
}

bool BoolOr(const nlohmann::json& d, std::string_view key, bool def) {
  const nlohmann::json* v = Field(d, key);
  return v && v->is_boolean() ? v->get<bool>() : def;
}

// A JSON number as an int, or nothing when it is not one or does not fit.
std::optional<int> IntOf(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    // Unsigned values are compared as unsigned, because a huge one read as int64_t could turn
    // negative and pass the range test. 3000000000 gives nothing here, while -5 takes the signed
    // path below.
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(u);
    }
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (v.is_number_float()) {
    const double f = v.get<double>();
    // The negated form also rejects NaN, and the test must precede the cast, which is undefined
    // for a value out of range. The fraction is dropped: 2.9 becomes 2.
    if (!(f >= std::numeric_limits<int>::min() && f <= std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(f);
  }
  return std::nullopt;
}

const nlohmann::json* TemplateName(const nlohmann::json& d) {
  const nlohmann::json* t = Field(d, "template");
  return t && t->is_string() ? t : nullptr;
}

// Checks one layout file's structure and the type of every field the builder reads.
class LayoutCheck {
 public:
  explicit LayoutCheck(std::string file) : file_(std::move(file)) {}

  // Stops at the first problem and leaves its text in error(). Templates and scene entries go
  // through the same Node check, each starting at depth 0.
  bool Document(const nlohmann::json& doc) {
    if (!doc.is_object()) return Fail("", "the file is not a JSON object");
    if (const nlohmann::json* t = Field(doc, "templates")) {
      if (!t->is_object()) return Fail("/templates", "expected an object, found " + Type(*t));
      for (const auto& [name, description] : t->items()) {
        if (!Node(description, "/templates/" + name, 0)) return false;
      }
    }
    if (const nlohmann::json* s = Field(doc, "scene")) {
      if (!s->is_array()) return Fail("/scene", "expected an array, found " + Type(*s));
      for (size_t i = 0; i < s->size(); ++i) {
        if (!Node((*s)[i], "/scene/" + std::to_string(i), 0)) return false;
      }
    }
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  static std::string Type(const nlohmann::json& v) { return v.type_name(); }

  bool Fail(const std::string& path, const std::string& what) {
    error_ = "layout file " + file_ + ": " + (path.empty() ? std::string() : path + ": ") + what;
    return false;
  }

  // The predicate is a pointer to a json member such as is_string. An absent key passes, but a key
  // holding null does not count as absent and fails with "found null".
  bool Expect(const nlohmann::json& d, const std::string& path, std::string_view key,
              bool (nlohmann::json::*is)() const noexcept, std::string_view kind) {
    const nlohmann::json* v = Field(d, key);
    if (!v || ((*v).*is)()) return true;
    return Fail(path + "/" + std::string(key), "expected " + std::string(kind) + ", found " + Type(*v));
  }

  // Stricter than ReadVector, which fills gaps with defaults: here [1], four numbers or a text
  // among the numbers refuse the file.
  bool Vector(const nlohmann::json& d, const std::string& path, std::string_view key) {
    const nlohmann::json* v = Field(d, key);
    if (!v) return true;
    bool ok = v->is_array() && v->size() >= 2 && v->size() <= 3;
    for (size_t i = 0; ok && i < v->size(); ++i) ok = (*v)[i].is_number();
    return ok || Fail(path + "/" + std::string(key), "expected 2 or 3 numbers, found " + Type(*v));
  }

  // Scalars pass at any depth, since just arrays and objects recurse. The path is handed down
  // unchanged, so an error names the component's fields and not the nested value.
  bool Value(const nlohmann::json& v, const std::string& path, int depth) {
    if (!v.is_structured()) return true;
    if (depth >= kMaxValueDepth) {
      return Fail(path, "values nested deeper than " + std::to_string(kMaxValueDepth));
    }
    for (const auto& item : v) {
      if (!Value(item, path, depth + 1)) return false;
    }
    return true;
  }

  bool Node(const nlohmann::json& d, const std::string& path, int depth) {
    if (!d.is_object()) return Fail(path, "an object must be a JSON object, found " + Type(d));
    // Tested before descending, so the recursion itself stays bounded. Top-level objects have
    // depth 0 and the deepest accepted ones 63.
    if (depth >= kMaxObjectDepth) {
      return Fail(path, "objects nested deeper than " + std::to_string(kMaxObjectDepth));
    }
    using J = nlohmann::json;
    if (!Expect(d, path, "name", &J::is_string, "a text") ||
        !Expect(d, path, "template", &J::is_string, "a text") ||
        !Expect(d, path, "active", &J::is_boolean, "true or false") || !Vector(d, path, "position") ||
        !Vector(d, path, "rotation") || !Vector(d, path, "scale")) {
      return false;
    }
    // Accepts what IntOf can convert, the same rule the builder uses: 2.0 passes, 3000000000 does
    // not.
    if (const nlohmann::json* layer = Field(d, "layer"); layer && !IntOf(*layer)) {
      return Fail(path + "/layer", "expected an integer, found " + Type(*layer));
    }
    if (const nlohmann::json* children = Field(d, "children")) {
      if (!children->is_array())
        return Fail(path + "/children", "expected an array, found " + Type(*children));
      for (size_t i = 0; i < children->size(); ++i) {
        if (!Node((*children)[i], path + "/children/" + std::to_string(i), depth + 1)) return false;
      }
    }
    if (const nlohmann::json* components = Field(d, "components")) {
      if (!components->is_array()) {
        return Fail(path + "/components", "expected an array, found " + Type(*components));
      }
      for (size_t i = 0; i < components->size(); ++i) {
        const nlohmann::json& c = (*components)[i];
        const std::string at = path + "/components/" + std::to_string(i);
        if (!c.is_object()) return Fail(at, "a component must be a JSON object, found " + Type(c));
        const nlohmann::json* type = Field(c, "type");
        if (!type || !type->is_string()) return Fail(at + "/type", "expected the component's type name");
        if (!Expect(c, at, "enabled", &J::is_boolean, "true or false") ||
            !Expect(c, at, "fields", &J::is_object, "an object")) {
          return false;
        }
        if (const nlohmann::json* fields = Field(c, "fields"); fields && !Value(*fields, at + "/fields", 0)) {
          return false;
        }
      }
    }
    return true;
  }

  std::string file_;
  std::string error_;
};

// The templates a description uses, each once, in the order met.
void TemplatesUsed(const nlohmann::json& d, std::vector<std::string>& used) {
  if (!d.is_object()) return;
  // A template node builds the template and, extending it, its own children too.
  if (const nlohmann::json* t = TemplateName(d)) used.push_back(t->get<std::string>());
  if (const nlohmann::json* children = Field(d, "children"); children && children->is_array()) {
    for (const auto& child : *children) TemplatesUsed(child, used);
  }
}

// Objects a description builds when no template is expanded: a template node counts only the
// children it adds (at most; one that replaces a template's child of its name adds none).
int64_t OwnObjects(const nlohmann::json& d) {
  if (!d.is_object()) return 0;
  // The template's own tree is added by CheckTemplateUse. A plain node with two plain children
  // counts 3; the same node naming a template counts 2.
  int64_t count = TemplateName(d) ? 0 : 1;
  if (const nlohmann::json* children = Field(d, "children"); children && children->is_array()) {
    for (const auto& child : *children) count += OwnObjects(child);
  }
  return count;
}

// `node`'s components and children over `base`'s, as Resources::LoadFolder describes.
nlohmann::json Extend(const nlohmann::json& base, const nlohmann::json& node) {
  // Works on a copy, so the template stays as it is for its other users.
  nlohmann::json out = base.is_object() ? base : nlohmann::json::object();
  for (const auto& [key, value] : node.items()) {
    // Copying node's "template" would make the result refer to the very template it extends. If
    // base itself names a template, that key stays and is expanded in turn.
    if (key != "template" && key != "components" && key != "children") out[key] = value;
  }
  if (auto added = node.find("components"); added != node.end() && added->is_array()) {
    nlohmann::json& components = out["components"];
    if (!components.is_array()) components = nlohmann::json::array();
    // Marks components already paired, so that equal types match one to one in order. If base has
    // two of type A and node lists three, the first two merge with them and the third is appended.
    std::vector<bool> taken(components.size(), false);
    const auto type = [](const nlohmann::json& c) {
      return c.is_object() && c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : "";
    };
    for (const auto& c : *added) {
      size_t i = 0;
      while (i < components.size() && (taken[i] || type(c).empty() || type(components[i]) != type(c))) ++i;
      if (i == components.size()) {
        components.push_back(c);
        // Keeps taken as long as components, and stops a later entry from merging into the one
        // just appended.
        taken.push_back(true);
        continue;
      }
      taken[i] = true;
      for (const auto& [key, value] : c.items()) {
        if (key != "fields") components[i][key] = value;
      }
      // Fields merge key by key: those node leaves out keep the base value, while a nested object
      // or array under the same key is replaced whole.
      if (c.contains("fields") && c["fields"].is_object()) components[i]["fields"].update(c["fields"]);
    }
  }
  if (auto added = node.find("children"); added != node.end() && added->is_array()) {
    // A separate copy that has to live until the loop below ends, because theirs points into it.
    const nlohmann::json own = out.value("children", nlohmann::json::array());
    const auto named = [](const nlohmann::json& list, const nlohmann::json& child) {
      for (const auto& other : list) {
        const bool same = other.is_object() && child.is_object() && other.contains("name") &&
                          other["name"] == child.value("name", nlohmann::json());
        if (same) return &other;
      }
      return static_cast<const nlohmann::json*>(nullptr);
    };
    nlohmann::json children = nlohmann::json::array();
    // Base children that node does not name come first, then node's list in its own order. Base A
    // B C with added B D gives A C B D, where B is the base's B extended by the added one.
    for (const auto& child : own) {
      if (!named(*added, child)) children.push_back(child);
    }
    for (const auto& child : *added) {
      const nlohmann::json* theirs = named(own, child);
      children.push_back(theirs ? Extend(*theirs, child) : child);
    }
    out["children"] = std::move(children);
  }
  return out;
}

}  // namespace

bool LayoutFields::Has(std::string_view key) const { return Field(values_, key) != nullptr; }

float LayoutFields::Float(std::string_view key, float def) const {
  const auto* v = Field(values_, key);
  return v && v->is_number() ? v->get<float>() : def;
}

int LayoutFields::Int(std::string_view key, int def) const {
  const auto* v = Field(values_, key);
  // A number that does not fit an int gives def; it is not clamped.
  return v ? IntOf(*v).value_or(def) : def;
}

bool LayoutFields::Bool(std::string_view key, bool def) const {
  const auto* v = Field(values_, key);
  return v && v->is_boolean() ? v->get<bool>() : def;
}

std::string LayoutFields::String(std::string_view key, std::string_view def) const {
  const auto* v = Field(values_, key);
  return v && v->is_string() ? v->get<std::string>() : std::string(def);
}

Vec3 LayoutFields::Vector(std::string_view key, Vec3 def) const {
  return ReadVector(Field(values_, key), def);
}

// Paths start at the owner, or at the scene root after a leading "/". From A/B, "../Panel/Title"
// climbs to A and then searches down for Panel/Title.
GameObject* LayoutFields::Resolve(const std::string& path) const {
  GameObject* at = &owner_;
  std::string_view rest = path;
  if (!rest.empty() && rest.front() == '/') {
    at = &owner_.scene().root();
    rest.remove_prefix(1);
  }
  while (rest.starts_with("../")) {
    // Climbing past the root stays at the root.
    at = at->parent() ? at->parent() : at;
    rest.remove_prefix(3);
  }
  // The loop above needs the trailing slash, so a final ".." is handled here: "../.." strips one
  // "../" and then returns the parent of that parent.
  if (rest == "..") return at->parent();
  GameObject* found = rest.empty() || rest == "." ? at : at->Find(rest);
  if (!found) LogError("layout: " + owner_.Path() + " refers to missing object " + path);
  return found;
}

GameObject* LayoutFields::Object(std::string_view key) const {
  const auto* v = Field(values_, key);
  if (!v || !v->is_string()) return nullptr;
  return Resolve(v->get<std::string>());
}

std::vector<GameObject*> LayoutFields::Objects(std::string_view key) const {
  std::vector<GameObject*> out;
  const auto* v = Field(values_, key);
  if (!v || !v->is_array()) return out;
  for (const auto& item : *v) {
    // An unresolved path is kept as nullptr, so callers must expect null entries. Items that are
    // not text are skipped and shift the later ones.
    if (item.is_string()) out.push_back(Resolve(item.get<std::string>()));
  }
  return out;
}

Component* ComponentRegistry::Create(std::string_view typeName, GameObject& owner) const {
  auto it = factories_.find(std::string(typeName));
  if (it == factories_.end()) {
    LogError("layout: unknown component type " + std::string(typeName) + " on " + owner.Path());
    return nullptr;
  }
  return &it->second(owner);
}

bool Resources::LoadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    LogError("layout folder missing: " + folder);
    return false;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory order is unspecified, and order matters: a later file replaces templates and styles
  // of the same name, and scene objects are appended in file order.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    if (const std::optional<std::string> what = NotAPlainFile(file.string())) {
      LogError("layout " + file.string() + " is " + *what + ", not a layout file");
      return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!AddFile(text, file.string())) return false;
  }
  // Runs after the last file, because a template may use one from a file that sorts later.
  if (const std::optional<std::string> error = CheckTemplateUse()) {
    LogError(*error);
    return false;
  }
  return true;
}

bool Resources::AddFile(std::string_view text, const std::string& fileName) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    LogError("layout file " + fileName + " is not a JSON object");
    return false;
  }
  // The whole document is checked before any of it is stored, so a refused file adds nothing. The
  // loops below rely on it: "templates" is an object and "scene" an array if present.
  LayoutCheck check(fileName);
  if (!check.Document(doc)) {
    LogError(check.error());
    return false;
  }
  if (auto t = doc.find("templates"); t != doc.end()) {
    for (auto& [name, description] : t->items()) {
      templateFiles_[name] = fileName;
      AddTemplate(name, std::move(description));
    }
  }
  if (auto s = doc.find("scene"); s != doc.end()) {
    for (auto& object : *s) scene_.push_back(std::move(object));
  }
  if (auto s = doc.find("styles"); s != doc.end() && s->is_object()) {
    for (auto& [name, fields] : s->items()) AddStyle(name, std::move(fields));
  }
  return true;
}

bool Resources::LoadText(std::string_view text, const std::string& fileName) {
  if (!AddFile(text, fileName)) return false;
  if (const std::optional<std::string> error = CheckTemplateUse()) {
    LogError(*error);
    return false;
  }
  return true;
}

std::optional<std::string> Resources::CheckTemplateUse() const {
  // Depth-first over the template references, with the size of each template's tree once
  // expanded; a template met again on its own path contains itself.
  enum class Mark { Unseen, Open, Done };
  std::unordered_map<std::string, Mark> marks;
  std::unordered_map<std::string, int64_t> sizes;
  struct Frame {
    std::string name;
    std::vector<std::string> uses;
    size_t next = 0;
    int64_t size = 0;
  };
  // Templates without an entry in templateFiles_, such as those added by a direct AddTemplate
  // call, are shown as "(code)".
  const auto where = [this](const std::string& name) {
    const auto file = templateFiles_.find(name);
    return "layout file " + (file == templateFiles_.end() ? std::string("(code)") : file->second) + ": ";
  };
  const auto tooBig = [&](const std::string& name) {
    return where(name) + "template " + name + " stands for more than " + std::to_string(kMaxExpandedObjects) +
           " objects";
  };
  for (const auto& [root, description] : templates_) {
    // A first lookup creates the mark as Unseen, the enum's zero value. Templates finished as part
    // of an earlier root are not walked again.
    if (marks[root] == Mark::Done) continue;
    std::vector<Frame> stack;
    const auto open = [&](const std::string& name) {
      const nlohmann::json& d = templates_.at(name);
      Frame frame{name, {}, 0, OwnObjects(d)};
      TemplatesUsed(d, frame.uses);
      marks[name] = Mark::Open;
      stack.push_back(std::move(frame));
    };
    open(root);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < top.uses.size()) {
        // The index advances before the used template is opened, so returning to this frame goes
        // on with the next use.
        const std::string& used = top.uses[top.next++];
        if (!templates_.count(used)) continue;  // built as a plain object, with an error line
        const Mark mark = marks[used];
        // Open means the template is still on the stack. If A uses B and B uses A, the stack holds
        // A and B, and the message shows "A > B > A".
        if (mark == Mark::Open) {
          std::string chain;
          for (const Frame& f : stack) chain += f.name + " > ";
          return where(used) + "template " + used + " contains itself (" + chain + used + ")";
        }
        if (mark == Mark::Unseen) {
          // Opening pushes onto the stack and may move its frames, so top must not be used
          // afterwards; the loop fetches it again. The opened template's size reaches this frame
          // when it is popped.
          open(used);
          continue;
        }
        // A finished template is not walked again but still counts at each use: 10 own objects and
        // two uses of a template of 50 make 110.
        top.size += sizes.at(used);
        // Testing after each addition keeps the sum small even when sizes double. If each template
        // is one object holding two uses of the one before, sizes run 1, 3, 7 up to 131071, and
        // the next, 262143, is refused.
        if (top.size > kMaxExpandedObjects) return tooBig(top.name);
        continue;
      }
      // Copied because pop_back destroys the frame that top refers to.
      const std::string name = top.name;
      const int64_t size = top.size;
      if (size > kMaxExpandedObjects) return tooBig(name);
      sizes[name] = size;
      marks[name] = Mark::Done;
      stack.pop_back();
      if (!stack.empty()) {
        stack.back().size += size;
        if (stack.back().size > kMaxExpandedObjects) return tooBig(stack.back().name);
      }
    }
  }
  return std::nullopt;
}

namespace {

// Every template a description names that `has` does not know, and every component type that
// `knows` does not, as lines under `where`.
template <class Has, class Knows>
void CheckNames(const nlohmann::json& d, const std::string& where, const Has& has, const Knows& knows,
                std::vector<std::string>& problems) {
  if (!d.is_object()) return;
  if (const nlohmann::json* t = TemplateName(d); t && !has(t->get<std::string>())) {
    problems.push_back(where + "names template " + t->get<std::string>() + ", which no layout file holds");
  }
  if (const nlohmann::json* components = Field(d, "components"); components && components->is_array()) {
    for (const auto& c : *components) {
      // A component without a readable type gives an empty name, which is looked up like the
      // others.
      const std::string type = StringOr(c, "type", "");
      if (!knows(type))
        problems.push_back(where + "names component type " + type + ", which the game does not know");
    }
  }
  if (const nlohmann::json* children = Field(d, "children"); children && children->is_array()) {
    for (const auto& child : *children) CheckNames(child, where, has, knows, problems);
  }
}

}  // namespace

std::vector<std::string> Resources::CheckWiring() {
  std::vector<std::string> problems;
  std::vector<std::string> names;
  for (const auto& [name, description] : templates_) names.push_back(name);
  // Sorting makes the order of the reported problems independent of the map's order.
  std::sort(names.begin(), names.end());
  const auto has = [this](const std::string& name) { return HasTemplate(name); };
  const auto knows = [this](const std::string& type) { return registry_.Knows(type); };
  const auto where = [this](const std::string& name) {
    const auto file = templateFiles_.find(name);
    return "layout file " + (file == templateFiles_.end() ? std::string("(code)") : file->second) +
           ": template " + name + " ";
  };
  for (const std::string& name : names) CheckNames(templates_.at(name), where(name), has, knows, problems);
  for (const auto& object : scene_) CheckNames(object, "layout: the scene ", has, knows, problems);
  // Unknown names end the check here: the trees would be built with parts absent, and calls into
  // those parts would show up as further problems.
  if (!problems.empty()) return problems;

  // The calls, on the trees they are read in. A call's own log line (a missing object) comes
  // back as a problem below, so the build is quiet.
  const LogSilence quiet;
  Scene scratch(Scene::kInert);
  const auto checkCalls = [&](const std::string& prefix, const MethodCall::Recording& recording) {
    // Run after a build has finished, when the components have been created and their fields
    // loaded. The entries point into scratch, which has to be alive still.
    for (const MethodCall::Recording::Entry& e : recording.entries()) {
      if (!e.target) {
        problems.push_back(prefix + e.owner->Path() + " calls " + e.method + " on " + e.targetPath +
                           ", which is no object");
      } else if (!MethodCall{e.target, e.method}.Reaches()) {
        problems.push_back(prefix + e.owner->Path() + " calls " + e.method + " on " + e.target->Path() +
                           ", which has no such operation");
      }
    }
  };
  std::vector<std::string> parts;
  for (const auto& [name, description] : templates_) TemplatesUsed(description, parts);
  for (const auto& object : scene_) TemplatesUsed(object, parts);
  for (const std::string& name : names) {
    // A template used by another is checked inside its user, since its target paths may climb out
    // of it and make sense just there.
    if (std::find(parts.begin(), parts.end(), name) != parts.end()) continue;
    MethodCall::Recording recording;
    Instantiate(name, scratch);
    checkCalls(where(name) + "object ", recording);
  }
  MethodCall::Recording recording;
  BuildScene(scratch);
  checkCalls("layout: the scene object ", recording);
  return problems;
}

std::vector<std::string> Resources::RootComponentTypes(std::string_view templateName) const {
  std::vector<std::string> types;
  const auto it = templates_.find(std::string(templateName));
  if (it == templates_.end()) return types;
  if (const nlohmann::json* components = Field(it->second, "components");
      components && components->is_array()) {
    // One entry per listed component, empty where the type is not text. Components that come from
    // a template this one extends are not included.
    for (const auto& c : *components) types.push_back(StringOr(c, "type", ""));
  }
  return types;
}

void Resources::AddTemplate(std::string name, nlohmann::json description) {
  templates_[std::move(name)] = std::move(description);
  // The merged descriptions were made from the old set of templates and must be made anew. They
  // are kept in retired_ and not freed, because objects already built from them still point into
  // them through layoutSource_.
  for (auto& [node, extended] : extended_) retired_.push_back(std::move(extended));
  extended_.clear();
}

void Resources::AddStyle(std::string name, nlohmann::json fields) {
  styles_[std::move(name)] = std::move(fields);
}

const nlohmann::json& Resources::Extended(const nlohmann::json& node, const nlohmann::json& base) {
  // Without components or children there is nothing to merge, so the template's own description is
  // used. BuildNode applies the name, transform and active flag afterwards.
  if (!node.contains("components") && !node.contains("children")) return base;
  // Cached by the node's address, so repeated builds share one merged description. The unique_ptr
  // keeps that description in place when the map grows.
  std::unique_ptr<nlohmann::json>& made = extended_[&node];
  if (!made) made = std::make_unique<nlohmann::json>(Extend(base, node));
  return *made;
}

bool Resources::HasTemplate(std::string_view name) const { return templates_.count(std::string(name)) > 0; }

GameObject* Resources::Instantiate(std::string_view name, Scene& scene, GameObject* parent) {
  auto it = templates_.find(std::string(name));
  if (it == templates_.end()) {
    LogError("no template named " + std::string(name));
    return nullptr;
  }
  // Lets BuildNode recognise this template if its own tree names it again.
  expanding_.emplace_back(name);
  GameObject& object = Build(it->second, scene, parent);
  expanding_.pop_back();
  // Replaces whatever name the description gives with the template's name.
  object.SetName(std::string(name));
  return &object;
}

GameObject& Resources::Build(const nlohmann::json& description, Scene& scene, GameObject* parent) {
  std::vector<PendingFields> pending;
  // The scope stays open until the queued fields are loaded. The pending list is local, so a
  // LoadFields that builds something else does not disturb this loop.
  Scene::BuildScope scope(scene);
  GameObject& object = BuildNode(description, scene, parent, pending, 0);
  for (const PendingFields& p : pending) {
    // A null styled means no style applied and the layout's own fields are read directly.
    p.component->LoadFields(LayoutFields(p.styled.is_null() ? *p.values : p.styled, *p.owner));
  }
  return object;
}

GameObject* Resources::Clone(const GameObject& original, Scene& scene, GameObject* parent) {
  if (!original.layoutSource_) {
    LogError("cannot copy " + original.Path() + ": it was not built from a layout");
    return nullptr;
  }
  // Repeats the layout, not the current state: changes made to the original since it was built are
  // not copied, nor is the name that Instantiate gave it.
  return &Build(*original.layoutSource_, scene, parent);
}

void Resources::BuildScene(Scene& scene) {
  std::vector<PendingFields> pending;
  Scene::BuildScope scope(scene);
  // One pending list spans the whole scene, so fields of the first object can refer to the last.
  for (const auto& object : scene_) BuildNode(object, scene, nullptr, pending, 0);
  for (const PendingFields& p : pending) {
    p.component->LoadFields(LayoutFields(p.styled.is_null() ? *p.values : p.styled, *p.owner));
  }
}

GameObject& Resources::BuildNode(const nlohmann::json& d, Scene& scene, GameObject* parent,
                                 std::vector<PendingFields>& pending, int depth) {
  // A node may stand for a copy of a template, with its own name and transform on top.
  if (const nlohmann::json* t = TemplateName(d)) {
    const std::string name = t->get<std::string>();
    auto it = templates_.find(name);
    // AddTemplate does not run CheckTemplateUse, so cycles have to be caught while building too.
    const bool cycle = std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end();
    if (it != templates_.end() && !cycle && depth < kMaxTemplateDepth) {
      expanding_.push_back(name);
      // Depth grows here and not for children, so it counts nested templates, not tree levels.
      GameObject& object = BuildNode(Extended(d, it->second), scene, parent, pending, depth + 1);
      expanding_.pop_back();
      object.SetName(StringOr(d, "name", name));
      // Overrides apply just for keys that are present; otherwise the template's value stays. A
      // bad element falls back to the plain default and not to the template's value.
      if (Field(d, "position")) object.transform().localPosition = ReadVector(Field(d, "position"), {});
      if (Field(d, "rotation")) object.transform().SetLocalEulerAngles(ReadVector(Field(d, "rotation"), {}));
      if (Field(d, "scale")) object.transform().localScale = ReadVector(Field(d, "scale"), {1, 1, 1});
      if (Field(d, "active")) object.SetActive(BoolOr(d, "active", true));
      // Replaces the source set by the inner call, so that Clone repeats this node's overrides as
      // well.
      object.layoutSource_ = &d;
      return object;
    }
    // Control then falls through and builds the node as a plain object with the children and
    // components it lists itself.
    LogError(it == templates_.end() ? "layout: missing template " + name
                                    : "layout: template " + name + " contains itself; built empty");
  }

  GameObject& object = scene.CreateObject(StringOr(d, "name", "Object"), parent);
  object.layoutSource_ = &d;
  Transform& tr = object.transform();
  tr.localPosition = ReadVector(Field(d, "position"), {});
  tr.SetLocalEulerAngles(ReadVector(Field(d, "rotation"), {}));
  tr.localScale = ReadVector(Field(d, "scale"), {1, 1, 1});
  const nlohmann::json* layer = Field(d, "layer");
  object.SetLayer(layer ? IntOf(*layer).value_or(0) : 0);

  // Bounded also for descriptions made by code, which no file check has seen.
  const nlohmann::json* children = Field(d, "children");
  // A member counts the levels, because the recursion also passes through templates. The limit is
  // 64 * 16 = 1024; children below it are left out.
  if (children && children->is_array() && objectDepth_ < kMaxObjectDepth * kMaxTemplateDepth) {
    ++objectDepth_;
    // Children come before this node's components, so a component is created with its subtree in
    // place, and the children's fields are queued, and later loaded, before its own.
    for (const auto& child : *children) BuildNode(child, scene, &object, pending, depth);
    --objectDepth_;
  }
  if (const nlohmann::json* components = Field(d, "components"); components && components->is_array()) {
    for (const auto& c : *components) {
      Component* component = registry_.Create(StringOr(c, "type", ""), object);
      // Create has logged the unknown type; the node's other components are still built.
      if (!component) continue;
      if (Field(c, "enabled")) component->SetEnabled(BoolOr(c, "enabled", true));
      // Static because pending keeps a pointer to it beyond this call. Components without fields
      // are queued as well, so their LoadFields still runs.
      static const nlohmann::json kNoFields = nlohmann::json::object();
      const nlohmann::json* fields = Field(c, "fields");
      if (!fields || !fields->is_object()) fields = &kNoFields;
      pending.push_back({component, &object, fields, {}});
      const nlohmann::json* style = Field(*fields, "textStyle");
      if (!style || !style->is_string()) continue;
      const std::string styleName = style->get<std::string>();
      if (auto s = styles_.find(styleName); s != styles_.end() && s->second.is_object()) {
        pending.back().styled = s->second;
        // The component's own fields go on top of the style. A style with size 20 and a colour,
        // under fields with size 30, gives size 30 and the style's colour.
        pending.back().styled.update(*fields);
      } else {
        LogError("layout: unknown style " + styleName + " on " + object.Path());
      }
    }
  }
  // Inactive last, so the children above were built under an active parent state.
  if (!BoolOr(d, "active", true)) object.SetActive(false);
  return object;
}

}  // namespace engine
