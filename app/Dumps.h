#pragma once
// Developer views of a run, written at exit: every stored key, and the scene tree.
#include <string>

namespace engine {
class KeyValueStore;
class Scene;
}  // namespace engine

// Each key with its kind and value, as a JSON array sorted by key. False if it can't be written.
bool DumpStore(const engine::KeyValueStore& store, const std::string& path);
// Names, active flags and, for widgets, the screen rectangle and text or sprite name.
bool DumpScene(const engine::Scene& scene, const std::string& path);
