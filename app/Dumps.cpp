/*
 * Turns the store and the scene tree into indented JSON files. DumpStore flattens each stored
 * value into an object with its key, kind and value, while DumpScene descends the tree through the
 * recursive Describe. Both end in WriteJson and return its result.
 */
#include "app/Dumps.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiWidget.h"

namespace {

bool WriteJson(const nlohmann::json& doc, const std::string& path) {
  std::ofstream out(path);
  out << doc.dump(2) << '\n';
  // Most of the text is still buffered: a full disk shows only once it is flushed.
  out.close();
  // A failed open ends here too: the stream stays failed through the writes.
  if (!out) {
    engine::LogError("cannot write " + path);
    return false;
  }
  return true;
}

// Inactive objects are kept and marked so, but a hidden child is left out with everything below
// it. Without a UI root no node gets a rectangle.
nlohmann::json Describe(const engine::GameObject& object, const engine::UiRoot* ui) {
  nlohmann::json node{{"name", object.name()}, {"active", object.activeSelf()}};
  if (const auto* widget = object.GetComponent<engine::UiWidget>()) {
    if (!widget->Describe().empty()) node["content"] = std::string(widget->Describe());
    if (auto rect = ui ? ui->ScreenRect(&object) : std::nullopt) {
      node["rect"] = {rect->x, rect->y, rect->w, rect->h};
    }
  }
  // A leaf has no "children" key; an object whose children are all hidden has an empty array.
  if (object.childCount() > 0) {
    nlohmann::json children = nlohmann::json::array();
    for (size_t i = 0; i < object.childCount(); ++i) {
      if (!object.child(i)->hidden()) children.push_back(Describe(*object.child(i), ui));
    }
    node["children"] = std::move(children);
  }
  return node;
}

}  // namespace

bool DumpStore(const engine::KeyValueStore& store, const std::string& path) {
  nlohmann::json entries = nlohmann::json::array();
  for (const engine::StoredValue& v : store.All()) {
    switch (v.kind) {
      case engine::ValueKind::Int:
        entries.push_back({{"key", v.key}, {"kind", "int"}, {"value", v.intValue}});
        break;
      case engine::ValueKind::Float:
        entries.push_back({{"key", v.key}, {"kind", "float"}, {"value", v.floatValue}});
        break;
      case engine::ValueKind::Text:
        entries.push_back({{"key", v.key}, {"kind", "text"}, {"value", v.text}});
        break;
    }
  }
  return WriteJson(entries, path);
}

bool DumpScene(const engine::Scene& scene, const std::string& path) {
  const engine::UiRoot* ui = engine::UiRoot::Current();
  // Only read from here on, so the const scene stays unchanged despite the cast.
  auto& root = const_cast<engine::Scene&>(scene).root();
  nlohmann::json objects = nlohmann::json::array();
  // The root itself gets no node; its children form the top-level array.
  for (size_t i = 0; i < root.childCount(); ++i) {
    if (!root.child(i)->hidden()) objects.push_back(Describe(*root.child(i), ui));
  }
  return WriteJson(objects, path);
}
