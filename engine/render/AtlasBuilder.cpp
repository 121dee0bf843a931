#include "engine/render/AtlasBuilder.h"

#include <algorithm>
#include <numeric>

namespace engine {

AtlasPacking AtlasBuilder::Pack(std::span<const AtlasSize> sizes, int pageSize, int padding) {
  AtlasPacking packing;
  packing.placements.resize(sizes.size());
  const int room = pageSize - 2 * padding;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const AtlasSize s = sizes[i];
    if (s.width <= 0 || s.height <= 0 || s.width > room || s.height > room) {
      packing.error = "picture " + std::to_string(i) + " is " + std::to_string(s.width) + "x" +
                      std::to_string(s.height) + ", which does not fit a page of " +
                      std::to_string(pageSize) + " with " + std::to_string(padding) + " px padding";
      packing.failed = static_cast<int>(i);
      packing.placements.clear();
      return packing;
    }
  }

  // Tallest first keeps shelves evenly filled.
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return sizes[a].height != sizes[b].height ? sizes[a].height > sizes[b].height
                                              : sizes[a].width > sizes[b].width;
  });

  int page = -1, x = 0, shelfY = 0, shelfHeight = 0;
  for (size_t index : order) {
    const AtlasSize s = sizes[index];
    if (page >= 0 && x + s.width + padding > pageSize) {
      shelfY += shelfHeight + padding;
      x = padding;
      shelfHeight = 0;
    }
    if (page < 0 || shelfY + s.height + padding > pageSize) {
      ++page;
      packing.pageHeights.push_back(0);
      x = padding;
      shelfY = padding;
      shelfHeight = 0;
    }
    packing.placements[index] = {page, x, shelfY};
    x += s.width + padding;
    shelfHeight = std::max(shelfHeight, s.height);
    packing.pageHeights[page] = std::max(packing.pageHeights[page], shelfY + s.height + padding);
  }
  return packing;
}

void AtlasBuilder::Add(std::string name, Image image, SpriteBorders borders) {
  entries_.push_back({std::move(name), std::move(image), borders});
}

bool AtlasBuilder::Compose(std::string* error) {
  std::vector<AtlasSize> sizes;
  sizes.reserve(entries_.size());
  for (const Entry& e : entries_) sizes.push_back({e.image.width(), e.image.height()});
  packing_ = Pack(sizes, pageSize_, padding_);
  pages_.clear();
  if (!packing_.ok()) {
    if (error) *error = "sprite \"" + entries_[packing_.failed].name + "\": " + packing_.error;
    return false;
  }
  for (int height : packing_.pageHeights) pages_.emplace_back(pageSize_, height);

  for (size_t i = 0; i < entries_.size(); ++i) {
    const AtlasPlacement& at = packing_.placements[i];
    Place(pages_[at.page], entries_[i].image, at, padding_);
  }
  return true;
}

void AtlasBuilder::Place(Image& page, const Image& source, const AtlasPlacement& at, int padding) {
  // Each picture repeats its edge into half the padding, so filtering at a border never
  // reaches a neighbour's pixels.
  const int bleed = padding / 2;
  for (int y = -bleed; y < source.height() + bleed; ++y) {
    const int sy = std::clamp(y, 0, source.height() - 1);
    for (int x = -bleed; x < source.width() + bleed; ++x) {
      const int sx = std::clamp(x, 0, source.width() - 1);
      page.at(at.x + x, at.y + y) = source.at(sx, sy);
    }
  }
}

void AtlasBuilder::Register(SpriteAtlas& atlas,
                            const std::function<TextureId(const Image&)>& createTexture) const {
  std::vector<TextureId> textures;
  textures.reserve(pages_.size());
  for (const Image& page : pages_) textures.push_back(createTexture(page));
  for (size_t i = 0; i < entries_.size() && i < packing_.placements.size(); ++i) {
    const Entry& e = entries_[i];
    const AtlasPlacement& at = packing_.placements[i];
    SpriteFrame frame;
    frame.texture = textures[at.page];
    frame.region = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(e.image.width()),
                    static_cast<float>(e.image.height())};
    frame.borderLeft = e.borders.left;
    frame.borderTop = e.borders.top;
    frame.borderRight = e.borders.right;
    frame.borderBottom = e.borders.bottom;
    atlas.Add(e.name, frame);
  }
}

}  // namespace engine
