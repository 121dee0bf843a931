/*
 * Keeps text textures for reuse, dropping the least recently used first. All entries are allocated
 * at construction and referred to by index from three structures: a hash table, a recency list and
 * a free list. A request is hashed and probed for, a hit moves to the newest end, and Insert
 * reuses a free entry or evicts the oldest. Textures are only handed back, so the caller has to
 * destroy what Insert and TakeOverBudget return.
 */
#include "engine/render/TextCache.h"

#include <bit>
#include <cassert>
#include <functional>

namespace engine {
namespace {

// The length the entries' texts are made with: longer than the game's lines.
constexpr size_t kTextRoom = 48;

}  // namespace

// Twice the entries rounded up to a power of two (capacity 3 gives 8 buckets) leaves at least half
// the buckets empty, so every probe ends at a -1, and lets a mask replace the modulo.
TextCache::TextCache(size_t capacity, size_t byteBudget)
    : entries_(capacity > 0 ? capacity : 1),
      buckets_(std::bit_ceil(2 * entries_.size()), -1),
      byteBudget_(byteBudget) {
  free_.reserve(entries_.size());
  for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i) {
    entries_[i].text.reserve(kTextRoom);
    free_.push_back(i);
  }
}

size_t TextCache::Hash(const TextRequest& r) {
  size_t h = std::hash<std::string_view>{}(r.text);
  auto mix = [&h](uint64_t v) {
    h ^= std::hash<uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  };
  // Casting to 32 bits before widening keeps a negative value from spilling its sign bits into the
  // other half.
  mix((static_cast<uint64_t>(static_cast<uint32_t>(r.pixelSize)) << 32) |
      static_cast<uint32_t>(r.outlinePixels));
  mix((static_cast<uint64_t>(r.color) << 32) | r.outlineColor);
  return h;
}

int TextCache::IndexOf(const TextRequest& request, size_t hash) const {
  const size_t mask = buckets_.size() - 1;
  for (size_t b = hash & mask;; b = (b + 1) & mask) {
    const int e = buckets_[b];
    if (e < 0) return -1;
    if (entries_[e].hash == hash && entries_[e].request == request) return e;
  }
}

void TextCache::Unlink(int e) {
  Entry& entry = entries_[e];
  (entry.newer >= 0 ? entries_[entry.newer].older : newest_) = entry.older;
  (entry.older >= 0 ? entries_[entry.older].newer : oldest_) = entry.newer;
  entry.newer = entry.older = -1;
}

void TextCache::LinkNewest(int e) {
  Entry& entry = entries_[e];
  entry.older = newest_;
  entry.newer = -1;
  (newest_ >= 0 ? entries_[newest_].newer : oldest_) = e;
  newest_ = e;
}

TextureId TextCache::Find(const TextRequest& request) {
  const int e = IndexOf(request, Hash(request));
  if (e < 0) return 0;
  Unlink(e);
  LinkNewest(e);
  return entries_[e].texture;
}

TextureId TextCache::Remove(int e) {
  Entry& entry = entries_[e];
  const size_t mask = buckets_.size() - 1;
  size_t hole = entry.hash & mask;
  while (buckets_[hole] != e) hole = (hole + 1) & mask;
  // Backward shift: later entries of the run move into the hole unless their home lies after it.
  buckets_[hole] = -1;
  for (size_t next = (hole + 1) & mask; buckets_[next] >= 0; next = (next + 1) & mask) {
    const size_t home = entries_[buckets_[next]].hash & mask;
    // The distances wrap round the table. With 8 buckets, hole 6 and next 1, an entry whose home
    // is 7 stays, as its probe never passes the hole; one whose home is 5 moves, or the empty
    // bucket would end its probe early.
    const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (stays) continue;
    buckets_[hole] = buckets_[next];
    buckets_[next] = -1;
    hole = next;
  }
  Unlink(e);
  bytes_ -= entry.bytes;
  --size_;
  entry.used = false;
  free_.push_back(e);
  return entry.texture;
}

TextureId TextCache::Insert(const TextRequest& request, TextureId texture, size_t bytes) {
  const size_t hash = Hash(request);
  assert(IndexOf(request, hash) < 0 && "insert only what Find missed");
  // Evicting first puts an entry on the free list for the next line to take.
  const TextureId evicted = free_.empty() ? Remove(oldest_) : 0;
  const int e = free_.back();
  free_.pop_back();
  Entry& entry = entries_[e];
  entry.text.assign(request.text);
  entry.request = request;
  // The copied request still views the caller's characters, so it is pointed at the entry's own
  // copy.
  entry.request.text = entry.text;
  entry.texture = texture;
  entry.bytes = bytes;
  entry.hash = hash;
  entry.used = true;
  LinkNewest(e);
  const size_t mask = buckets_.size() - 1;
  size_t b = hash & mask;
  while (buckets_[b] >= 0) b = (b + 1) & mask;
  buckets_[b] = e;
  bytes_ += bytes;
  ++size_;
  return evicted;
}

TextureId TextCache::TakeOverBudget() {
  if (bytes_ <= byteBudget_ || size_ <= 1) return 0;
  return Remove(oldest_);
}

}  // namespace engine
