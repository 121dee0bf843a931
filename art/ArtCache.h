#pragma once
// The generated pictures, packed into pages, kept in one file beside the save so a start with
// the same art reads them instead of drawing them again. The file carries the key of what made
// it (the generator's version and the values taken from the data tables) and a checksum over
// everything; a file with another key is stale and one that fails any check is damaged. Both
// are drawn again; the cache is only ever a shortcut, never a reason to stop.
#include "engine/platform/Renderer.h"
#include "engine/render/AtlasBuilder.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAtlas.h"

#include <cstdint>
#include <string>
#include <vector>

// Pages and where each named picture lies on them.
struct PackedArt {
  struct Sprite {
    std::string name;
    int page = 0;
    engine::RectF region;  // page pixels
    engine::SpriteBorders borders;
  };
  std::vector<engine::Image> pages;
  std::vector<Sprite> sprites;
};

// The pages and sprites of a composed builder; its pages move out of it.
PackedArt TakePackedArt(engine::AtlasBuilder& builder);

// One texture per page and every sprite registered on it; each page is freed once uploaded.
void RegisterPackedArt(engine::Renderer& renderer, engine::SpriteAtlas& atlas, PackedArt& art);

enum class ArtCacheRead {
  Loaded,   // `out` holds the file's art
  Missing,  // no file (a first start)
  Stale,    // made with another key
  Damaged,  // unreadable, cut short, too long, inconsistent or failing its checksum
};

// Reads `path` into `out` when its key is `key`; on anything but Loaded `out` is left empty and
// `why` (if given) says what was wrong.
ArtCacheRead ReadArtCache(const std::string& path, uint64_t key, PackedArt& out, std::string* why = nullptr);

// As ReadArtCache, but each page is unpacked straight into a texture of `renderer` and every
// sprite added to `atlas`; on anything but Loaded nothing is left behind in either.
ArtCacheRead LoadArtCache(const std::string& path, uint64_t key, engine::Renderer& renderer,
                          engine::SpriteAtlas& atlas, std::string* why = nullptr);

// Writes `art` under `key` to a file of its own next to `path` and then renames it into place,
// so a reader never sees half a file. False, with `why`, when the folder or disk refuses.
bool WriteArtCache(const std::string& path, uint64_t key, const PackedArt& art, std::string* why = nullptr);

// A 64-bit hash of `text`, mixed with the generator's version; the art's cache key.
uint64_t ArtCacheKey(const std::string& inputs);
