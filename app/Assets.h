#pragma once
// Makes the game's generated art and sound before the scene is built, so layouts can name them.
#include <string>

namespace engine {
class Renderer;
class SpriteAtlas;
}  // namespace engine

// Synthesises every sound and draws every mesh and sprite into `atlas`, the sounds on a thread of
// their own meanwhile. The data tables are read here once for what the pictures depend on (car
// levels, city flags and titles); broken tables give none of those. With an `artCache` file the
// pictures are read from it when it holds them and written to it when drawn. False, with the
// reason logged, when the art cannot be made.
bool PrepareAssets(engine::Renderer& renderer, engine::SpriteAtlas& atlas, const std::string& assetRoot,
                   const std::string& artCache = {});

// The art cache of a save file: beside it, one for every save in that folder.
std::string ArtCacheBeside(const std::string& savePath);
