#include "engine/render/TextCache.h"

#include <cassert>
#include <functional>

namespace engine {

size_t TextCache::Hash::operator()(const TextRequest& r) const {
  size_t h = std::hash<std::string_view>{}(r.text);
  auto mix = [&h](uint64_t v) {
    h ^= std::hash<uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  };
  mix((static_cast<uint64_t>(static_cast<uint32_t>(r.pixelSize)) << 32) |
      static_cast<uint32_t>(r.outlinePixels));
  mix((static_cast<uint64_t>(r.color) << 32) | r.outlineColor);
  return h;
}

TextureId TextCache::Find(const TextRequest& request) {
  auto it = index_.find(request);
  if (it == index_.end()) return 0;
  entries_.splice(entries_.begin(), entries_, it->second);
  return it->second->texture;
}

TextureId TextCache::PopOldest() {
  const Entry& oldest = entries_.back();
  const TextureId texture = oldest.texture;
  bytes_ -= oldest.bytes;
  index_.erase(oldest.request);
  entries_.pop_back();
  return texture;
}

TextureId TextCache::Insert(const TextRequest& request, TextureId texture, size_t bytes) {
  assert(index_.find(request) == index_.end() && "insert only what Find missed");
  const TextureId evicted = entries_.size() >= capacity_ ? PopOldest() : 0;
  entries_.push_front(Entry{std::string(request.text), request, texture, bytes});
  bytes_ += bytes;
  Entry& entry = entries_.front();
  entry.request.text = entry.text;
  index_.emplace(entry.request, entries_.begin());
  return evicted;
}

TextureId TextCache::TakeOverBudget() {
  if (bytes_ <= byteBudget_ || entries_.size() <= 1) return 0;
  return PopOldest();
}

}  // namespace engine
