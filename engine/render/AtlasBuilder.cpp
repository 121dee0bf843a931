#include "engine/render/AtlasBuilder.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

namespace engine {

namespace {

// The lowest free row along a page, as runs of columns: every run begins where the one before
// ends, and the last ends at the page's right edge.
struct Skyline {
  struct Run {
    int x, y, width;
  };
  std::vector<Run> runs;

  // The top left of the lowest place (then the leftmost) for a w x h block, or none.
  std::optional<std::pair<int, int>> Find(int w, int h, int pageSize) const {
    std::optional<std::pair<int, int>> best;
    for (size_t first = 0; first < runs.size(); ++first) {
      const int x = runs[first].x;
      if (x + w > pageSize) break;
      int y = 0;
      for (size_t i = first; i < runs.size() && runs[i].x < x + w; ++i) y = std::max(y, runs[i].y);
      if (y + h <= pageSize && (!best || y < best->second)) best = std::pair{x, y};
    }
    return best;
  }

  // The block at (x, y) raises the columns it covers to its bottom.
  void Add(int x, int y, int w, int h) {
    std::vector<Run> next;
    for (const Run& run : runs) {
      const int end = run.x + run.width;
      if (end <= x || run.x >= x + w) {
        next.push_back(run);
        continue;
      }
      if (run.x < x) next.push_back({run.x, run.y, x - run.x});
      if (run.x <= x) next.push_back({x, y + h, w});
      if (end > x + w) next.push_back({x + w, run.y, end - x - w});
    }
    // Neighbours at one height are one run.
    runs.clear();
    for (const Run& run : next) {
      if (!runs.empty() && runs.back().y == run.y) {
        runs.back().width += run.width;
      } else {
        runs.push_back(run);
      }
    }
  }
};

}  // namespace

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

  // Tallest first, each at the lowest place the page's skyline offers (then the leftmost), on
  // the first page with room: short pictures fill in beside tall ones rather than leaving the
  // rest of a tall shelf empty, which was a quarter of the pages.
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return sizes[a].height != sizes[b].height ? sizes[a].height > sizes[b].height
                                              : sizes[a].width > sizes[b].width;
  });
  std::vector<Skyline> pages;
  for (size_t index : order) {
    // A picture with the padding on its right and below it, from the page's top left padding on.
    const int w = sizes[index].width + padding, h = sizes[index].height + padding;
    std::optional<std::pair<int, int>> at;
    size_t page = 0;
    for (; page < pages.size() && !(at = pages[page].Find(w, h, pageSize)); ++page) {
    }
    if (!at) {
      pages.push_back(Skyline{{{padding, padding, pageSize - padding}}});
      packing.pageHeights.push_back(0);
      at = pages.back().Find(w, h, pageSize);
    }
    pages[page].Add(at->first, at->second, w, h);
    packing.placements[index] = {static_cast<int>(page), at->first, at->second};
    packing.pageHeights[page] = std::max(packing.pageHeights[page], at->second + h);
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
