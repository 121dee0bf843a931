/*
 * Reads JSON layouts and builds game objects from them. LoadFolder collects templates, scene
 * objects and styles; Instantiate, Clone and BuildScene then turn descriptions into object trees
 * through BuildNode. Building has two phases: first objects and components are created while their
 * field values queue up, then LoadFields runs on each queued component, when the objects its paths
 * name can already exist. Built objects keep a pointer to their JSON description, which Clone
 * builds from again, so descriptions have to stay in place while such objects are in use.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// Returns a pointer into `values`, or null when the key is absent or `values` is not an object, so
// the typed getters need just one check before testing the type.
const nlohmann::json* Field(const nlohmann::json& values, std::string_view key) {
  if (!values.is_object()) return nullptr;
  auto it = values.find(key);
  return it == values.end() ? nullptr : &*it;
}

// Needs an array of at least two entries, else gives `def` whole. A missing or non-numeric entry
// takes its own default: [5, 7] over {1, 1, 1} gives {5, 7, 1}.
Vec3 ReadVector(const nlohmann::json* v, Vec3 def) {
  if (!v || !v->is_array() || v->size() < 2) return def;
  const auto at = [&](size_t i, float d) {
    return i < v->size() && (*v)[i].is_number() ? (*v)[i].get<float>() : d;
  };
  return {at(0, def.x), at(1, def.y), at(2, def.z)};
}

// Bounds templates that refer to themselves, directly or through children, which would otherwise
// recurse without end. At this depth BuildNode logs the template as missing and builds the node as
// a plain object.
constexpr int kMaxTemplateDepth = 16;

// `node`'s components and children over `base`'s, as Resources::LoadFolder describes.
nlohmann::json Extend(const nlohmann::json& base, const nlohmann::json& node) {
  nlohmann::json out = base.is_object() ? base : nlohmann::json::object();
  for (const auto& [key, value] : node.items()) {
    // The node's own "template" is left out but the base's stays, so a template built on another
    // template is still resolved when BuildNode visits the result.
    if (key != "template" && key != "components" && key != "children") out[key] = value;
  }
  if (auto added = node.find("components"); added != node.end() && added->is_array()) {
    nlohmann::json& components = out["components"];
    if (!components.is_array()) components = nlohmann::json::array();
    // Marks components already matched or appended, so each base component is merged at most once.
    // With base [A, B] and node [B, B], the first B merges and the second is appended.
    std::vector<bool> taken(components.size(), false);
    const auto type = [](const nlohmann::json& c) {
      return c.is_object() && c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : "";
    };
    for (const auto& c : *added) {
      // Finds the first free base component of the same type. One without a type matches nothing
      // and is appended.
      size_t i = 0;
      while (i < components.size() && (taken[i] || type(c).empty() || type(components[i]) != type(c))) ++i;
      if (i == components.size()) {
        components.push_back(c);
        taken.push_back(true);
        continue;
      }
      taken[i] = true;
      for (const auto& [key, value] : c.items()) {
        if (key != "fields") components[i][key] = value;
      }
      // Fields merge key by key, so base fields the node does not mention survive.
      if (c.contains("fields") && c["fields"].is_object()) components[i]["fields"].update(c["fields"]);
    }
  }
  if (auto added = node.find("children"); added != node.end() && added->is_array()) {
    const nlohmann::json own = out.value("children", nlohmann::json::array());
    // Matches children by name; a child without a name matches none and is added as a new one.
    const auto named = [](const nlohmann::json& list, const nlohmann::json& child) {
      for (const auto& other : list) {
        const bool same = other.is_object() && child.is_object() && other.contains("name") &&
                          other["name"] == child.value("name", nlohmann::json());
        if (same) return &other;
      }
      return static_cast<const nlohmann::json*>(nullptr);
    };
    nlohmann::json children = nlohmann::json::array();
    // Base children the node leaves alone come first, then the node's list in its order. Base [A,
    // B, C] with node [B, D] gives [A, C, merged B, D], so an overridden child moves behind its
    // untouched siblings.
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

// A fractional number is cut toward zero: 2.7 reads as 2.
int LayoutFields::Int(std::string_view key, int def) const {
  const auto* v = Field(values_, key);
  return v && v->is_number() ? v->get<int>() : def;
}

bool LayoutFields::Bool(std::string_view key, bool def) const {
  const auto* v = Field(values_, key);
  return v && v->is_boolean() ? v->get<bool>() : def;
}

std::string LayoutFields::String(std::string_view key, std::string_view def) const {
  const auto* v = Field(values_, key);
  return v && v->is_string() ? v->get<std::string>() : std::string(def);
}

Vec3 LayoutFields::Vector(std::string_view key, Vec3 def) const { return ReadVector(Field(values_, key), def); }

// A leading "/" starts at the scene root, otherwise the search starts at the owner. Each "../"
// climbs one parent and stays put at the top; what remains goes to Find, so "../Door" asks the
// parent for "Door". Callers must expect null.
GameObject* LayoutFields::Resolve(const std::string& path) const {
  GameObject* at = &owner_;
  std::string_view rest = path;
  if (!rest.empty() && rest.front() == '/') {
    at = &owner_.scene().root();
    rest.remove_prefix(1);
  }
  while (rest.starts_with("../")) {
    at = at->parent() ? at->parent() : at;
    rest.remove_prefix(3);
  }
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

// Entries that are not strings are dropped, but a path that resolves to nothing stays in the list
// as null, so check each element.
std::vector<GameObject*> LayoutFields::Objects(std::string_view key) const {
  std::vector<GameObject*> out;
  const auto* v = Field(values_, key);
  if (!v || !v->is_array()) return out;
  for (const auto& item : *v) {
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
  // Directory order is unspecified. Sorting fixes the order of scene objects and lets the later
  // file win when two define the same template or style.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file);
    // With exceptions switched off, broken JSON comes back as a discarded value, tested below.
    // Stopping there leaves the content of earlier files loaded.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      LogError("layout file " + file.string() + " is not a JSON object");
      return false;
    }
    if (auto t = doc.find("templates"); t != doc.end() && t->is_object()) {
      for (auto& [name, description] : t->items()) AddTemplate(name, description);
    }
    if (auto s = doc.find("scene"); s != doc.end() && s->is_array()) {
      for (auto& object : *s) scene_.push_back(object);
    }
    if (auto s = doc.find("styles"); s != doc.end() && s->is_object()) {
      for (auto& [name, fields] : s->items()) AddStyle(name, fields);
    }
  }
  return true;
}

void Resources::AddTemplate(std::string name, nlohmann::json description) {
  templates_[std::move(name)] = std::move(description);
  // Merged descriptions may rest on the template just replaced, so the cache is emptied. They are
  // retired rather than freed because built objects can still point into them; moving the
  // unique_ptr keeps their address.
  for (auto& [node, extended] : extended_) retired_.push_back(std::move(extended));
  extended_.clear();
}

void Resources::AddStyle(std::string name, nlohmann::json fields) { styles_[std::move(name)] = std::move(fields); }

// A node that changes neither components nor children uses the template as it is. Otherwise the
// merge is made once and cached under the node's address, so repeated builds share one description
// whose address stays stable.
const nlohmann::json& Resources::Extended(const nlohmann::json& node, const nlohmann::json& base) {
  if (!node.contains("components") && !node.contains("children")) return base;
  std::unique_ptr<nlohmann::json>& made = extended_[&node];
  if (!made) made = std::make_unique<nlohmann::json>(Extend(base, node));
  return *made;
}

bool Resources::HasTemplate(std::string_view name) const {
  return templates_.count(std::string(name)) > 0;
}

GameObject* Resources::Instantiate(std::string_view name, Scene& scene, GameObject* parent) {
  auto it = templates_.find(std::string(name));
  if (it == templates_.end()) {
    LogError("no template named " + std::string(name));
    return nullptr;
  }
  GameObject& object = Build(it->second, scene, parent);
  object.SetName(std::string(name));
  return &object;
}

// LoadFields waits until the whole tree is built, so a field can refer to a sibling created after
// its owner. `description` has to outlive the object, which keeps its address.
GameObject& Resources::Build(const nlohmann::json& description, Scene& scene, GameObject* parent) {
  std::vector<PendingFields> pending;
  Scene::BuildScope scope(scene);
  GameObject& object = BuildNode(description, scene, parent, pending, 0);
  for (const PendingFields& p : pending) {
    p.component->LoadFields(LayoutFields(p.styled.is_null() ? *p.values : p.styled, *p.owner));
  }
  return object;
}

// Repeats the build from the original's description, so changes made to the original since it was
// built are not carried over.
GameObject* Resources::Clone(const GameObject& original, Scene& scene, GameObject* parent) {
  if (!original.layoutSource_) {
    LogError("cannot copy " + original.Path() + ": it was not built from a layout");
    return nullptr;
  }
  return &Build(*original.layoutSource_, scene, parent);
}

void Resources::BuildScene(Scene& scene) {
  // One queue serves all top-level objects, so fields can refer to scene objects that come later
  // in the list.
  std::vector<PendingFields> pending;
  Scene::BuildScope scope(scene);
  for (const auto& object : scene_) BuildNode(object, scene, nullptr, pending, 0);
  for (const PendingFields& p : pending) {
    p.component->LoadFields(LayoutFields(p.styled.is_null() ? *p.values : p.styled, *p.owner));
  }
}

GameObject& Resources::BuildNode(const nlohmann::json& d, Scene& scene, GameObject* parent,
                                 std::vector<PendingFields>& pending, int depth) {
  // A node may stand for a copy of a template, with its own name and transform on top.
  if (auto t = d.find("template"); t != d.end() && t->is_string() && depth < kMaxTemplateDepth) {
    auto it = templates_.find(t->get<std::string>());
    if (it != templates_.end()) {
      GameObject& object = BuildNode(Extended(d, it->second), scene, parent, pending, depth + 1);
      object.SetName(d.value("name", t->get<std::string>()));
      // Only the keys the node has are applied; the others keep the value the template gave them.
      if (d.contains("position")) object.transform().localPosition = ReadVector(&d["position"], {});
      if (d.contains("rotation")) object.transform().SetLocalEulerAngles(ReadVector(&d["rotation"], {}));
      if (d.contains("scale")) object.transform().localScale = ReadVector(&d["scale"], {1, 1, 1});
      if (d.contains("active")) object.SetActive(d.value("active", true));
      // Replaces the source set by the inner call, so Clone repeats this node's name and transform
      // too, not just the bare template.
      object.layoutSource_ = &d;
      return object;
    }
    LogError("layout: missing template " + t->get<std::string>());
  }

  GameObject& object = scene.CreateObject(d.value("name", std::string("Object")), parent);
  object.layoutSource_ = &d;
  Transform& tr = object.transform();
  tr.localPosition = ReadVector(Field(d, "position"), {});
  tr.SetLocalEulerAngles(ReadVector(Field(d, "rotation"), {}));
  tr.localScale = ReadVector(Field(d, "scale"), {1, 1, 1});
  object.SetLayer(d.value("layer", 0));

  // Children come before this object's components, so their queued fields are also loaded before
  // the parent's. Depth stays the same because it counts template steps, not nesting.
  if (auto children = d.find("children"); children != d.end() && children->is_array()) {
    for (const auto& child : *children) BuildNode(child, scene, &object, pending, depth);
  }
  if (auto components = d.find("components"); components != d.end() && components->is_array()) {
    for (const auto& c : *components) {
      Component* component = registry_.Create(c.value("type", std::string()), object);
      if (!component) continue;
      if (c.contains("enabled")) component->SetEnabled(c.value("enabled", true));
      // Static because the queue holds its address after this call returns. A component without
      // fields still gets LoadFields, with nothing but defaults to read.
      static const nlohmann::json kNoFields = nlohmann::json::object();
      auto fields = c.find("fields");
      pending.push_back({component, &object, fields != c.end() ? &*fields : &kNoFields, {}});
      if (fields == c.end() || !fields->contains("textStyle") || !(*fields)["textStyle"].is_string()) continue;
      const std::string style = (*fields)["textStyle"].get<std::string>();
      if (auto s = styles_.find(style); s != styles_.end() && s->second.is_object()) {
        // The style is copied first and the component's own fields go on top, so they win: a style
        // with size 30 and a colour, under fields with size 40, gives 40 and the style's colour.
        pending.back().styled = s->second;
        pending.back().styled.update(*fields);
      } else {
        LogError("layout: unknown style " + style + " on " + object.Path());
      }
    }
  }
  // Inactive last, so the children above were built under an active parent state.
  if (!d.value("active", true)) object.SetActive(false);
  return object;
}

}  // namespace engine
