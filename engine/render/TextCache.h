#pragma once
// Text textures by what they show (text, size, colours, outline), bounded in count and in bytes:
// the least recently used one goes when a new one needs room. Its room is made up front, so
// neither a hit nor an insert allocates (a text longer than any before it grows its entry once).
#include "engine/platform/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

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
  explicit TextCache(size_t capacity, size_t byteBudget = std::numeric_limits<size_t>::max());

  // 0 when the request is not cached; a hit makes the entry the newest.
  TextureId Find(const TextRequest& request);
  // Caches `texture` (of `bytes` texture memory) for a request that Find missed; returns the
  // texture pushed out to make room for one more entry (0: none), which the caller destroys.
  // Then, while TakeOverBudget gives more, the caller destroys those too.
  TextureId Insert(const TextRequest& request, TextureId texture, size_t bytes = 0);
  // The oldest texture while the entries hold more than the byte budget (0: within it).
  TextureId TakeOverBudget();
  // Forgets the entries whose texture `drop` picks; `release` gets each of their textures.
  template <class Drop, class Release>
  void RemoveIf(Drop drop, Release release);
  // Forgets everything; `release` gets each cached texture.
  template <class Release>
  void Clear(Release release) {
    RemoveIf([](TextureId) { return true; }, release);
  }

  size_t size() const { return size_; }
  size_t capacity() const { return entries_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    std::string text;  // owns what the request's text views
    TextRequest request;
    TextureId texture = 0;
    size_t bytes = 0;
    size_t hash = 0;
    int newer = -1, older = -1;  // the recency list, by index
    bool used = false;
  };

  static size_t Hash(const TextRequest& r);
  int IndexOf(const TextRequest& request, size_t hash) const;
  void Unlink(int entry);
  void LinkNewest(int entry);
  // Takes the entry out of the cache and hands back its texture.
  TextureId Remove(int entry);

  std::vector<Entry> entries_;
  std::vector<int> buckets_;  // open addressing: an entry's index, or -1
  std::vector<int> free_;     // entries not in use
  int newest_ = -1, oldest_ = -1;
  size_t size_ = 0;
  size_t byteBudget_;
  size_t bytes_ = 0;
};

template <class Drop, class Release>
void TextCache::RemoveIf(Drop drop, Release release) {
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
    if (entries_[i].used && drop(entries_[i].texture)) release(Remove(i));
  }
}

}  // namespace engine
