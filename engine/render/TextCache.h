#pragma once
// Text textures by what they show (text, size, colours, outline), bounded in count and in bytes:
// the least recently used one goes when a new one needs room. A hit allocates nothing and makes
// the entry the newest.
#include "engine/platform/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// One text request; colours packed as 0xRRGGBBAA.
struct TextRequest {
  std::string_view text;
  int pixelSize = 0;
  uint32_t color = 0;
  int outlinePixels = 0;
  uint32_t outlineColor = 0;

  bool operator==(const TextRequest&) const = default;
};

class TextCache {
 public:
  // At most `capacity` entries, and at most `byteBudget` bytes of texture memory among them
  // but the newest, which stays however large it is.
  explicit TextCache(size_t capacity, size_t byteBudget = std::numeric_limits<size_t>::max())
      : capacity_(capacity > 0 ? capacity : 1), byteBudget_(byteBudget) {}

  // 0 when the request is not cached.
  TextureId Find(const TextRequest& request);
  // Caches `texture` (of `bytes` texture memory) for a request that Find missed; returns the
  // texture pushed out to make room for one more entry (0: none), which the caller destroys.
  // Then, while TakeOverBudget gives more, the caller destroys those too.
  TextureId Insert(const TextRequest& request, TextureId texture, size_t bytes = 0);
  // The oldest texture while the entries hold more than the byte budget (0: within it).
  TextureId TakeOverBudget();
  // Forgets everything; `release` gets each cached texture.
  template <class Release>
  void Clear(Release release);

  size_t size() const { return entries_.size(); }
  size_t capacity() const { return capacity_; }
  size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    std::string text;  // owns what the request's text views
    TextRequest request;
    TextureId texture;
    size_t bytes;
  };
  struct Hash {
    size_t operator()(const TextRequest& r) const;
  };

  TextureId PopOldest();

  size_t capacity_;
  size_t byteBudget_;
  size_t bytes_ = 0;
  std::list<Entry> entries_;  // newest first; nodes never move, so the keys' views stay valid
  std::unordered_map<TextRequest, std::list<Entry>::iterator, Hash> index_;
};

template <class Release>
void TextCache::Clear(Release release) {
  for (const Entry& e : entries_) release(e.texture);
  index_.clear();
  entries_.clear();
  bytes_ = 0;
}

}  // namespace engine
