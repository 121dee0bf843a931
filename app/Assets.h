#pragma once
// Makes the game's generated art and sound before the scene is built, so layouts can name them.
#include <string>

namespace engine {
class Renderer;
class SpriteAtlas;
}  // namespace engine

// Synthesises every sound and draws every mesh and sprite into `atlas`. The data tables are
// read here once for what the pictures depend on (car levels, city flags and titles); broken
// tables give none of those. False, with the reason logged, when the art cannot be made.
bool PrepareAssets(engine::Renderer& renderer, engine::SpriteAtlas& atlas, const std::string& assetRoot);
