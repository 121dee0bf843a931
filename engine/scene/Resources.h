#pragma once
// Object templates and the scene, described in JSON layout files: objects with names,
// transforms, children and components with their set values. References to other objects
// are relative paths, resolved once the whole tree is built.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Scene;

// The values a layout sets on one component, with typed readers and defaults.
class LayoutFields {
 public:
  LayoutFields(const nlohmann::json& values, GameObject& owner) : values_(values), owner_(owner) {}

  bool Has(std::string_view key) const;
  float Float(std::string_view key, float def = 0.0f) const;
  int Int(std::string_view key, int def = 0) const;
  bool Bool(std::string_view key, bool def = false) const;
  std::string String(std::string_view key, std::string_view def = {}) const;
  Vec3 Vector(std::string_view key, Vec3 def = {}) const;
  // A path relative to the component's object: "Child/Grandchild", "../Sibling", or
  // "/Top/Child" from the scene root. Absent or unresolved gives nullptr (the latter logged).
  GameObject* Object(std::string_view key) const;
  std::vector<GameObject*> Objects(std::string_view key) const;
  // The T on the object at the path `key`; nullptr when either is missing.
  template <class T>
  T* ComponentAt(std::string_view key) const {
    GameObject* o = Object(key);
    return o ? o->GetComponent<T>() : nullptr;
  }
  const nlohmann::json& raw() const { return values_; }

 private:
  GameObject* Resolve(const std::string& path) const;

  const nlohmann::json& values_;
  GameObject& owner_;
};

// Makes components by the type names that layout files use.
class ComponentRegistry {
 public:
  using Factory = std::function<Component&(GameObject&)>;

  template <class T>
  void Register(std::string typeName) {
    factories_[std::move(typeName)] = [](GameObject& o) -> Component& { return o.AddComponent<T>(); };
  }
  // nullptr (and an error line) for an unknown type.
  Component* Create(std::string_view typeName, GameObject& owner) const;
  bool Knows(std::string_view typeName) const { return factories_.count(std::string(typeName)) > 0; }

 private:
  std::unordered_map<std::string, Factory> factories_;
};

class Resources {
 public:
  explicit Resources(ComponentRegistry& registry) : registry_(registry) {}

  // Reads every *.json of a folder: "templates" entries add templates, a "scene" entry
  // lists the scene's top-level objects, "styles" entries add styles. False (and an error line
  // naming the file and the place in it) on a broken file: a field of the wrong type, objects
  // nested too deep, a template that contains itself or expands to too many objects.
  //
  // A node naming a "template" may extend it: its components go onto the template's root (one
  // of a type the root already has sets its fields over that one's), its children join the
  // template's children by name, recursively (a child of a new name is added after the
  // template's own). A component whose fields name a "textStyle" takes that style's fields
  // under its own.
  bool LoadFolder(const std::string& folder);
  // The same for one file's text already in memory; fileName is only for the error line.
  bool LoadText(std::string_view text, const std::string& fileName);
  // Adds or replaces a template.
  void AddTemplate(std::string name, nlohmann::json description);
  bool HasTemplate(std::string_view name) const;
  // Adds or replaces a named set of component fields.
  void AddStyle(std::string name, nlohmann::json fields);

  // A new object built from the template, under parent (nullptr: the scene root), or
  // nullptr when there is no such template.
  GameObject* Instantiate(std::string_view name, Scene& scene, GameObject* parent = nullptr);
  // A copy of an object built from a layout: the same description built again (changes
  // made at run time are not copied). nullptr (logged) for an object made by code.
  GameObject* Clone(const GameObject& original, Scene& scene, GameObject* parent);
  // Builds one object description (with children and components).
  GameObject& Build(const nlohmann::json& description, Scene& scene, GameObject* parent);
  // Builds the scene's top-level objects.
  void BuildScene(Scene& scene);

  // What the loaded layouts name but nothing holds, one line each: a template that no file
  // holds, a component type that is not registered, and a button, event or tween call whose
  // target has no component with that operation. The calls are looked at on the scene and on
  // every template no other names (a part is checked inside what it is part of), each built
  // once into a scene where nothing runs. Empty when all is wired.
  std::vector<std::string> CheckWiring();
  // The component types a template's own root lists (not those of a template it extends).
  std::vector<std::string> RootComponentTypes(std::string_view templateName) const;
  const ComponentRegistry& registry() const { return registry_; }

 private:
  struct PendingFields {
    Component* component;
    GameObject* owner;
    const nlohmann::json* values;
    nlohmann::json styled;  // the values over their style, when they name one
  };
  // The template `base` as the node `node` extends it, made once per node.
  const nlohmann::json& Extended(const nlohmann::json& node, const nlohmann::json& base);
  GameObject& BuildNode(const nlohmann::json& description, Scene& scene, GameObject* parent,
                        std::vector<PendingFields>& pending, int depth);

  // One file's templates and scene objects, checked; the template references are not.
  bool AddFile(std::string_view text, const std::string& fileName);
  // The first template that contains itself or grows too large, with its file.
  std::optional<std::string> CheckTemplateUse() const;

  ComponentRegistry& registry_;
  std::unordered_map<std::string, nlohmann::json> templates_;
  std::unordered_map<std::string, std::string> templateFiles_;
  // The templates being built, outermost first: one met again is refused.
  std::vector<std::string> expanding_;
  int objectDepth_ = 0;
  nlohmann::json scene_ = nlohmann::json::array();
  std::unordered_map<std::string, nlohmann::json> styles_;
  // Built objects point into these, so replaced templates retire them instead of freeing.
  std::unordered_map<const nlohmann::json*, std::unique_ptr<nlohmann::json>> extended_;
  std::vector<std::unique_ptr<nlohmann::json>> retired_;
};

}  // namespace engine
