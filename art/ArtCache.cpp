/*
 * Keeps packed sprite pages in a file, so that they can be loaded instead of drawn again.
 * PackedArt is what passes between the steps: TakePackedArt fills it from a builder or
 * ReadArtCache from disk, WriteArtCache saves it, and RegisterPackedArt hands it to the renderer
 * and the atlas. Registering empties the pages, so any write must come before it. The reader
 * accepts a file only if its key matches, its sizes add up and its checksum holds. The writer goes
 * through a temporary file and a rename, so the final path never holds a half-written cache.
 */
#include "art/ArtCache.h"

#include "art/ArtVersion.h"

#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// File layout, all numbers little-endian as the machine writes them (the magic's byte order
// tells a file from another kind of machine apart: it reads as damaged there):
//   header   magic[8], format u32, pages u32, key u64, metaBytes u64, checksum u64
//   meta     per page: width u32, height u32; per sprite: nameBytes u32, name, page u32,
//            region 4 × f32, borders 4 × f32
//   pixels   each page's RGBA rows
// The checksum covers the header (with the checksum field as 0), the meta and every page.
constexpr char kMagic[8] = {'G', 'Y', 'A', 'R', 'T', 'P', 'K', '\n'};
// Raise this whenever the layout changes: files with the old number then read as Stale instead of
// being misread.
constexpr uint32_t kFormat = 1;
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8 + 8;
// The checksum is the last header field, at byte 32 of 40.
constexpr size_t kChecksumAt = kHeaderBytes - 8;
// Far past what the game makes (two pages of 2048, a few hundred sprites): a bigger count is
// damage, and must not make us allocate it.
constexpr uint32_t kMaxPages = 64;
constexpr int kMaxPageSide = 16384;
constexpr uint64_t kMaxMetaBytes = 1 << 20;
constexpr uint32_t kMaxNameBytes = 1024;

// Both multipliers are odd, so multiplying by them modulo 2^64 loses no information. Changing
// either makes existing files fail their checksum.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// A fast 64-bit checksum (four independent lanes, so the multiplies overlap): it reads tens of
// megabytes at every start, where a byte-at-a-time hash would cost more than the file read.
uint64_t Checksum(std::span<const uint8_t> bytes, uint64_t seed) {
  uint64_t lanes[4] = {seed + kPrime1, seed ^ kPrime2, seed - kPrime1, ~seed};
  auto round = [](uint64_t lane, uint64_t word) { return std::rotl(lane + word * kPrime2, 31) * kPrime1; };
  size_t i = 0;
  // Whole 32-byte blocks go through the lanes and the rest byte by byte: 70 bytes make two blocks
  // and a tail of 6. Blocks are counted from the start of the span, so hashing the same bytes in
  // other pieces gives another sum.
  for (; i + 32 <= bytes.size(); i += 32) {
    for (int l = 0; l < 4; ++l) {
      uint64_t word;
      // Copied rather than read through a cast pointer, because the bytes need not be aligned for
      // a 64-bit load.
      std::memcpy(&word, bytes.data() + i + 8 * l, 8);
      lanes[l] = round(lanes[l], word);
    }
  }
  uint64_t h =
      std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18);
  for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * kPrime1;
  h ^= bytes.size();
  h ^= h >> 33;
  h *= kPrime2;
  return h ^ (h >> 29);
}

std::span<const uint8_t> PixelBytes(const engine::Image& page) {
  return {reinterpret_cast<const uint8_t*>(page.data()),
          static_cast<size_t>(page.width()) * static_cast<size_t>(page.height()) * sizeof(engine::Pixel)};
}

// Each sum seeds the next, so the result depends on the order of the pages as well as on their
// content.
uint64_t ChecksumOf(std::span<const uint8_t> headerAndMeta, const std::vector<engine::Image>& pages) {
  uint64_t sum = Checksum(headerAndMeta, 0);
  for (const engine::Image& page : pages) sum = Checksum(PixelBytes(page), sum);
  return sum;
}

// The type of the argument sets how many bytes are written, so callers cast to the exact width
// that ReadArtCache takes back. Nothing is padded or aligned.
template <class T>
void Put(std::vector<uint8_t>& out, T value) {
  const size_t at = out.size();
  out.resize(at + sizeof value);
  std::memcpy(out.data() + at, &value, sizeof value);
}

// Reads numbers out of the meta block; any read past its end sets `failed`.
class MetaReader {
 public:
  explicit MetaReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  template <class T>
  T Get() {
    T value{};
    // at_ never passes the end, so the subtraction cannot wrap, whereas adding an untrusted length
    // to at_ could. After one failure every later read gives zero, which lets callers test
    // `failed` once after a group of reads.
    if (failed || bytes_.size() - at_ < sizeof value) {
      failed = true;
      return value;
    }
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::string Text(size_t length) {
    if (failed || bytes_.size() - at_ < length) {
      failed = true;
      return {};
    }
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return text;
  }
  bool done() const { return !failed && at_ == bytes_.size(); }
  bool failed = false;

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// Closes the file on every early return of the reader.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Empties `out` on each failure, so a caller never sees sprites or pages from a half-read file.
// `why` may be null.
ArtCacheRead Fail(ArtCacheRead result, std::string* why, const std::string& reason, PackedArt& out) {
  if (why) *why = reason;
  out = {};
  return result;
}

// NaN makes every comparison false, so it would slip through the reader's bounds tests without
// this.
bool Finite(const engine::RectF& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

}  // namespace

uint64_t ArtCacheKey(const std::string& inputs) {
  // FNV-1a: the key text is short.
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](std::string_view text) {
    // The cast matters where char is signed: a byte above 127 would otherwise be sign-extended and
    // flip the upper bits too.
    for (const char c : text) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
  };
  mix(GEARYARD_ART_SOURCES);
  // The separator keeps the two parts apart, so text moved from the end of one to the start of the
  // other changes the key.
  mix("\n");
  mix(inputs);
  return h;
}

PackedArt TakePackedArt(engine::AtlasBuilder& builder) {
  PackedArt art;
  const engine::AtlasPacking& packing = builder.packing();
  const auto& entries = builder.entries();
  art.sprites.reserve(entries.size());
  // Entries and placements are matched by index. An image of 64 by 32 placed at (130, 2) gets the
  // region {130, 2, 64, 32}.
  for (size_t i = 0; i < entries.size() && i < packing.placements.size(); ++i) {
    const engine::AtlasPlacement& at = packing.placements[i];
    art.sprites.push_back(
        {entries[i].name,
         at.page,
         {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(entries[i].image.width()),
          static_cast<float>(entries[i].image.height())},
         entries[i].borders});
  }
  // Taken last, once the entries and placements have been read, since this moves the pages out of
  // the builder.
  art.pages = builder.TakePages();
  return art;
}

void RegisterPackedArt(engine::Renderer& renderer, engine::SpriteAtlas& atlas, PackedArt& art) {
  std::vector<engine::TextureId> textures;
  textures.reserve(art.pages.size());
  for (engine::Image& page : art.pages) {
    textures.push_back(renderer.CreateTexture(page));
    // Released one at a time, so the pixels of all pages are not held twice at once.
    page = engine::Image();  // the texture has its own copy
  }
  for (const PackedArt::Sprite& s : art.sprites) {
    if (s.page < 0 || s.page >= static_cast<int>(textures.size())) continue;
    engine::SpriteFrame frame;
    frame.texture = textures[static_cast<size_t>(s.page)];
    frame.region = s.region;
    frame.borderLeft = s.borders.left;
    frame.borderTop = s.borders.top;
    frame.borderRight = s.borders.right;
    frame.borderBottom = s.borders.bottom;
    atlas.Add(s.name, frame);
  }
}

ArtCacheRead ReadArtCache(const std::string& path, uint64_t key, PackedArt& out, std::string* why) {
  out = {};
  std::error_code error;
  const uintmax_t fileBytes = fs::file_size(path, error);
  if (error) {
    // Missing is reported only when the existence test itself succeeds and says no; a folder that
    // cannot be searched counts as Damaged.
    const bool missing = !fs::exists(path, error) && !error;
    return Fail(missing ? ArtCacheRead::Missing : ArtCacheRead::Damaged, why,
                missing ? "no file" : "cannot read its size", out);
  }
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return Fail(ArtCacheRead::Damaged, why, "cannot open it", out);

  std::vector<uint8_t> head(kHeaderBytes);
  if (fileBytes < kHeaderBytes || std::fread(head.data(), 1, head.size(), file.get()) != head.size())
    return Fail(ArtCacheRead::Damaged, why, "cut short in its header", out);
  if (std::memcmp(head.data(), kMagic, sizeof kMagic) != 0)
    return Fail(ArtCacheRead::Damaged, why, "not an art cache", out);
  MetaReader header(std::span<const uint8_t>(head).subspan(sizeof kMagic));
  const auto format = header.Get<uint32_t>();
  const auto pageCount = header.Get<uint32_t>();
  const auto fileKey = header.Get<uint64_t>();
  const auto metaBytes = header.Get<uint64_t>();
  const auto checksum = header.Get<uint64_t>();
  // Tested before the sizes, because another format may give those fields another meaning. The
  // checksum has not been verified yet, so damage to the key also reads as Stale.
  if (format != kFormat || fileKey != key)
    return Fail(ArtCacheRead::Stale, why, "made by another version", out);
  // These limits come before the index is allocated, so a damaged count cannot ask for more than 1
  // MB here.
  if (pageCount == 0 || pageCount > kMaxPages || metaBytes > kMaxMetaBytes || metaBytes > fileBytes)
    return Fail(ArtCacheRead::Damaged, why, "impossible sizes in its header", out);

  std::vector<uint8_t> meta(static_cast<size_t>(metaBytes));
  if (std::fread(meta.data(), 1, meta.size(), file.get()) != meta.size())
    return Fail(ArtCacheRead::Damaged, why, "cut short in its index", out);
  MetaReader reader(meta);
  uint64_t pixelBytes = 0;
  // The page sizes are kept aside so that the sprites and the file length can be checked before
  // any picture is allocated.
  std::vector<std::pair<int, int>> sides;
  for (uint32_t p = 0; p < pageCount; ++p) {
    const auto w = reader.Get<uint32_t>(), h = reader.Get<uint32_t>();
    if (w == 0 || h == 0 || w > kMaxPageSide || h > kMaxPageSide)
      return Fail(ArtCacheRead::Damaged, why, "a page of impossible size", out);
    sides.emplace_back(static_cast<int>(w), static_cast<int>(h));
    pixelBytes += uint64_t{w} * h * sizeof(engine::Pixel);
  }
  // The index has no sprite count; it ends where its bytes do. A few stray bytes at the end make
  // the next length read as 0 and are refused as a bad name.
  while (!reader.failed && !reader.done()) {
    PackedArt::Sprite s;
    const auto nameBytes = reader.Get<uint32_t>();
    if (nameBytes == 0 || nameBytes > kMaxNameBytes)
      return Fail(ArtCacheRead::Damaged, why, "a bad sprite name", out);
    s.name = reader.Text(nameBytes);
    const auto page = reader.Get<uint32_t>();
    // Braces guarantee evaluation from left to right, which keeps the reads in file order; the
    // arguments of an ordinary function call would not.
    s.region = {reader.Get<float>(), reader.Get<float>(), reader.Get<float>(), reader.Get<float>()};
    s.borders = {reader.Get<float>(), reader.Get<float>(), reader.Get<float>(), reader.Get<float>()};
    if (reader.failed) break;
    const engine::RectF bordersAsRect{s.borders.left, s.borders.top, s.borders.right, s.borders.bottom};
    // The page number must be tested first, since `sides` is indexed with it further along the
    // same condition.
    if (page >= pageCount || !Finite(s.region) || !Finite(bordersAsRect) || s.region.x < 0 ||
        s.region.y < 0 || s.region.w <= 0 || s.region.h <= 0 ||
        s.region.x + s.region.w > static_cast<float>(sides[page].first) ||
        s.region.y + s.region.h > static_cast<float>(sides[page].second))
      return Fail(ArtCacheRead::Damaged, why, "sprite \"" + s.name + "\" lies off its page", out);
    s.page = static_cast<int>(page);
    out.sprites.push_back(std::move(s));
  }
  if (reader.failed) return Fail(ArtCacheRead::Damaged, why, "a broken index", out);
  // The length must match exactly, which also bounds the page allocations below by the real size
  // of the file.
  if (fileBytes != kHeaderBytes + metaBytes + pixelBytes)
    return Fail(ArtCacheRead::Damaged, why,
                fileBytes < kHeaderBytes + metaBytes + pixelBytes ? "cut short in its pictures"
                                                                  : "longer than it says",
                out);

  for (const auto& [w, h] : sides) {
    engine::Image& page = out.pages.emplace_back(w, h);
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * sizeof(engine::Pixel);
    if (std::fread(page.data(), 1, bytes, file.get()) != bytes)
      return Fail(ArtCacheRead::Damaged, why, "cut short in its pictures", out);
  }
  // The writer summed the header with this field at zero, so it is cleared again. Header and index
  // are then joined, as they were hashed as one span.
  std::memset(head.data() + kChecksumAt, 0, 8);
  head.insert(head.end(), meta.begin(), meta.end());
  if (ChecksumOf(head, out.pages) != checksum)
    return Fail(ArtCacheRead::Damaged, why, "its checksum fails", out);
  return ArtCacheRead::Loaded;
}

namespace {

// A game killed while writing leaves its temporary file behind; one untouched for this long is
// nobody's any more (a write takes well under a second).
constexpr auto kAbandoned = std::chrono::minutes(10);

// A bare file name has no parent path, so the current folder is searched. Errors on a single entry
// go to `ignored`, so a file that another process has just removed does not end the sweep; an
// error in the listing itself does.
void RemoveAbandonedTemporaries(const std::string& path) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = target.filename().string() + ".tmp";
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    std::error_code ignored;
    const auto written = fs::last_write_time(it->path(), ignored);
    if (!ignored && now - written > kAbandoned) fs::remove(it->path(), ignored);
  }
}

}  // namespace

// Builds the index in memory first, because the header needs its length and the checksum covers
// both. Pages and sprite fields must be put in the order ReadArtCache gets them.
bool WriteArtCache(const std::string& path, uint64_t key, const PackedArt& art, std::string* why) {
  RemoveAbandonedTemporaries(path);
  std::vector<uint8_t> meta;
  for (const engine::Image& page : art.pages) {
    Put(meta, static_cast<uint32_t>(page.width()));
    Put(meta, static_cast<uint32_t>(page.height()));
  }
  for (const PackedArt::Sprite& s : art.sprites) {
    Put(meta, static_cast<uint32_t>(s.name.size()));
    meta.insert(meta.end(), s.name.begin(), s.name.end());
    Put(meta, static_cast<uint32_t>(s.page));
    for (float v : {s.region.x, s.region.y, s.region.w, s.region.h, s.borders.left, s.borders.top,
                    s.borders.right, s.borders.bottom})
      Put(meta, v);
  }
  std::vector<uint8_t> head(kMagic, kMagic + sizeof kMagic);
  Put(head, kFormat);
  Put(head, static_cast<uint32_t>(art.pages.size()));
  Put(head, key);
  Put(head, static_cast<uint64_t>(meta.size()));
  Put(head, uint64_t{0});
  std::vector<uint8_t> summed = head;
  summed.insert(summed.end(), meta.begin(), meta.end());
  const uint64_t checksum = ChecksumOf(summed, art.pages);
  // Patched in after summing; the reader sets the same eight bytes back to zero before it
  // compares.
  std::memcpy(head.data() + kChecksumAt, &checksum, sizeof checksum);

  // Each writer has its own temporary name, so two games starting at once never mix their bytes.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  auto failed = [&](const std::string& reason) {
    // The message is made before the removal, which could overwrite errno.
    if (why) *why = reason + ": " + std::strerror(errno);
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  };
  errno = 0;
  std::FILE* raw = std::fopen(temporary.c_str(), "wb");
  if (!raw) return failed("cannot create " + temporary);
  bool written = std::fwrite(head.data(), 1, head.size(), raw) == head.size() &&
                 std::fwrite(meta.data(), 1, meta.size(), raw) == meta.size();
  for (const engine::Image& page : art.pages) {
    const std::span<const uint8_t> pixels = PixelBytes(page);
    written = written && std::fwrite(pixels.data(), 1, pixels.size(), raw) == pixels.size();
  }
  // The flush stands first so that it runs even after a failed write, and its own failure counts:
  // buffered bytes may only meet a full disk here.
  written = std::fflush(raw) == 0 && written;
  // fclose stands first for the same reason: the other order would leave the file open after a
  // failed write.
  if (std::fclose(raw) != 0 || !written) return failed("cannot write " + temporary);
  std::error_code renamed;
  fs::rename(temporary, path, renamed);
  if (renamed) {
    // The rename reports through its error code, so the value is copied to errno, where `failed`
    // looks for the reason.
    errno = renamed.value();
    return failed("cannot rename it to " + path);
  }
  return true;
}
