#pragma once
// Text textures by what they show (text, size, colours, outline), bounded: the least recently
// used one goes when a new one needs room. A hit allocates nothing and makes the entry the newest.
#include "engine/Renderer.h"

#include <cstddef>
#include <cstdint>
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
  explicit TextCache(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

  // 0 when the request is not cached.
  TextureId Find(const TextRequest& request);
  // Caches `texture` for a request that Find missed; returns the texture pushed out to make room (0: none),
  // which the caller destroys.
  TextureId Insert(const TextRequest& request, TextureId texture);
  // Forgets everything; `release` gets each cached texture.
  template <class Release>
  void Clear(Release release);

  size_t size() const { return entries_.size(); }
  size_t capacity() const { return capacity_; }

 private:
  struct Entry {
    std::string text;  // owns what the request's text views
    TextRequest request;
    TextureId texture;
  };
  struct Hash {
    size_t operator()(const TextRequest& r) const;
  };

  size_t capacity_;
  std::list<Entry> entries_;  // newest first; nodes never move, so the keys' views stay valid
  std::unordered_map<TextRequest, std::list<Entry>::iterator, Hash> index_;
};

template <class Release>
void TextCache::Clear(Release release) {
  for (const Entry& e : entries_) release(e.texture);
  index_.clear();
  entries_.clear();
}

}  // namespace engine
