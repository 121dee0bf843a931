#pragma once
// Packs named pictures into a few large texture pages (tallest first, each at the lowest place
// left, with padding whose border pixels repeat the picture's edge) and registers every picture
// as a sprite region of its page. Packing is a pure function, so it can be checked without a renderer.
#include "engine/platform/Renderer.h"  // before engine/render/Image.h, which needs a standard header it does not include
#include "engine/render/Image.h"
#include "engine/render/SpriteAtlas.h"

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Edges (pixels) that keep their size when a sprite is stretched.
struct SpriteBorders {
  float left = 0, top = 0, right = 0, bottom = 0;
};

struct AtlasSize {
  int width = 0, height = 0;
};

struct AtlasPlacement {
  int page = 0;
  int x = 0, y = 0;  // top left of the picture itself, inside its padding
};

struct AtlasPacking {
  std::vector<AtlasPlacement> placements;  // one per size, in input order
  std::vector<int> pageHeights;            // rows used on each page, padding included
  std::string error;                       // set when something cannot be placed; nothing is placed then
  int failed = -1;                         // the size that could not be placed
  bool ok() const { return error.empty(); }
};

class AtlasBuilder {
 public:
  explicit AtlasBuilder(int pageSize = 2048, int padding = 2) : pageSize_(pageSize), padding_(padding) {}

  // Every size gets a place with at least `padding` pixels to its neighbours and to the page's
  // edges, on as many square pages of `pageSize` as needed.
  static AtlasPacking Pack(std::span<const AtlasSize> sizes, int pageSize, int padding);
  // Copies `picture` onto `page` at `at`, its edge repeated into half the padding around it.
  static void Place(Image& page, const Image& picture, const AtlasPlacement& at, int padding);

  void Add(std::string name, Image image, SpriteBorders borders = {});
  size_t size() const { return entries_.size(); }

  // Packs and draws the pages; false with `error` set when a picture does not fit on a page.
  bool Compose(std::string* error);
  const std::vector<Image>& pages() const { return pages_; }
  // After Compose: where each picture went, in the order added.
  const AtlasPacking& packing() const { return packing_; }
  // After Compose: hands the pages over, so they need not be copied to be kept.
  std::vector<Image> TakePages() { return std::move(pages_); }

  // After Compose: one texture per page from `createTexture`, and every picture as a sprite.
  void Register(SpriteAtlas& atlas, const std::function<TextureId(const Image&)>& createTexture) const;
  void Register(Renderer& renderer, SpriteAtlas& atlas) const {
    Register(atlas, [&renderer](const Image& page) { return renderer.CreateTexture(page); });
  }

  struct Entry {
    std::string name;
    Image image;
    SpriteBorders borders;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  int pageSize_;
  int padding_;
  std::vector<Entry> entries_;
  AtlasPacking packing_;
  std::vector<Image> pages_;
};

}  // namespace engine
