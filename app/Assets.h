#pragma once
// Makes the game's generated art and sound before the scene is built, so layouts can name them.
#include "art/GameArt.h"

#include <string>

namespace engine {
class Renderer;
class SpriteAtlas;
}  // namespace engine

// What the pictures depend on in the data tables of `assetRoot` (car levels, city flags and
// titles); broken tables give none of those.
GameArtSources ArtSourcesIn(const std::string& assetRoot);

// Synthesises every sound and draws every mesh and sprite into `atlas`, the sounds on a thread of
// their own meanwhile. The pictures come from an `artCache` file that holds them, else from the
// art made with the build when it is this art; drawn, they are written to `artCache`. False,
// with the reason logged, when the art cannot be made.
bool PrepareAssets(engine::Renderer& renderer, engine::SpriteAtlas& atlas, const std::string& assetRoot,
                   const std::string& artCache = {});

// The art cache of a save file: beside it, one for every save in that folder.
std::string ArtCacheBeside(const std::string& savePath);
