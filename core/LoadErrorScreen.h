#pragma once
// What the player sees when a data file is broken: a plain screen over everything that names
// the file, the line and the fault, drawn by the game's own widgets. The texts are fixed here,
// not taken from the Language table, which may be the broken file.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// Builds the screen under the UI root; nullptr when the scene has no UI root to show it on.
engine::GameObject* ShowLoadError(engine::Scene& scene, const std::string& message);

// `text` broken into lines of at most `width` bytes at spaces (a longer word keeps its line).
std::string WrapText(std::string_view text, size_t width);
