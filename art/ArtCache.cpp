#include "art/ArtCache.h"

#include "art/ArtVersion.h"
#include "engine/base/PlainFile.h"

#include <unistd.h>
#include <zstd.h>

#include <algorithm>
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
//   meta     per page: width u32, height u32, packedBytes u32; per sprite: nameBytes u32, name,
//            page u32, region 4 × f32, borders 4 × f32
//   pixels   each page's RGBA rows as one zstd frame, which carries its size and a checksum
// The header's checksum covers the header (with the checksum field as 0) and the meta. The
// pages are mostly clear, so the file is a twentieth of their size: a start reads little and
// spends its time filling the pictures, not waiting for the disk.
constexpr char kMagic[8] = {'G', 'Y', 'A', 'R', 'T', 'P', 'K', '\n'};
constexpr uint32_t kFormat = 2;
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8 + 8;
constexpr size_t kChecksumAt = kHeaderBytes - 8;
// Far past what the game makes (two pages of 2048, a few hundred sprites): a bigger count is
// damage, and must not make us allocate it.
constexpr uint32_t kMaxPages = 64;
constexpr int kMaxPageSide = 16384;
constexpr uint64_t kMaxMetaBytes = 1 << 20;
constexpr uint32_t kMaxNameBytes = 1024;
// The fastest level: a cold start writes the file while the player waits.
constexpr int kCompressionLevel = 1;

// Both multipliers are odd, so multiplying by them modulo 2^64 loses no information. Changing
// either makes existing files fail their checksum.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// A 64-bit checksum of the header and index (four independent lanes, so the multiplies overlap);
// each packed page carries zstd's own checksum of its pixels.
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

size_t PixelBytes(const engine::Image& page) {
  return static_cast<size_t>(page.width()) * static_cast<size_t>(page.height()) * sizeof(engine::Pixel);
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

ArtCacheRead Fail(ArtCacheRead result, std::string* why, const std::string& reason) {
  if (why) *why = reason;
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

namespace {

void RegisterSprites(engine::SpriteAtlas& atlas, const std::vector<engine::TextureId>& textures,
                     const std::vector<PackedArt::Sprite>& sprites) {
  for (const PackedArt::Sprite& s : sprites) {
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

// Writes page `index`'s pixels into memory of its size; false when they do not unpack. Safe to
// call for several pages at once.
using PageUnpacker = std::function<bool(size_t index, engine::Pixel* pixels)>;
// Takes the pages of the file (width x height each): makes their pictures and unpacks into
// them; false on a broken page.
using PagesMaker =
    std::function<bool(std::span<const std::pair<int, int>> sizes, const PageUnpacker& unpack)>;

// Reads the index of `path` into `sprites` and hands the pages to `makePages`.
ArtCacheRead ReadPages(const std::string& path, uint64_t key, std::vector<PackedArt::Sprite>& sprites,
                       const PagesMaker& makePages, std::string* why);

}  // namespace

void RegisterPackedArt(engine::Renderer& renderer, engine::SpriteAtlas& atlas, PackedArt& art) {
  std::vector<engine::TextureId> textures;
  textures.reserve(art.pages.size());
  for (engine::Image& page : art.pages) {
    textures.push_back(renderer.CreateTexture(page));
    page = engine::Image();  // the texture has its own copy
  }
  RegisterSprites(atlas, textures, art.sprites);
}

ArtCacheRead ReadArtCache(const std::string& path, uint64_t key, PackedArt& out, std::string* why) {
  out = {};
  const ArtCacheRead result = ReadPages(
      path, key, out.sprites,
      [&out](std::span<const std::pair<int, int>> sizes, const PageUnpacker& unpack) {
        for (size_t page = 0; page < sizes.size(); ++page) {
          const auto [width, height] = sizes[page];
          if (!unpack(page, out.pages.emplace_back(engine::Image::ForOverwrite(width, height)).data()))
            return false;
        }
        return true;
      },
      why);
  if (result != ArtCacheRead::Loaded) out = {};
  return result;
}

ArtCacheRead LoadArtCache(const std::string& path, uint64_t key, engine::Renderer& renderer,
                          engine::SpriteAtlas& atlas, std::string* why) {
  std::vector<PackedArt::Sprite> sprites;
  std::vector<engine::TextureId> textures;
  const ArtCacheRead result = ReadPages(
      path, key, sprites,
      [&](std::span<const std::pair<int, int>> sizes, const PageUnpacker& unpack) {
        textures = renderer.CreateTextures(sizes, unpack);  // none when a page fails
        return !textures.empty();
      },
      why);
  if (result != ArtCacheRead::Loaded) return result;
  RegisterSprites(atlas, textures, sprites);
  return result;
}

namespace {

ArtCacheRead ReadPages(const std::string& path, uint64_t key, std::vector<PackedArt::Sprite>& sprites,
                       const PagesMaker& makePages, std::string* why) {
  std::error_code error;
  const uintmax_t fileBytes = fs::file_size(path, error);
  if (error) {
    const bool missing = !fs::exists(path, error) && !error;
    return Fail(missing ? ArtCacheRead::Missing : ArtCacheRead::Damaged, why,
                missing ? "no file" : "cannot read its size");
  }
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return Fail(ArtCacheRead::Damaged, why, "cannot open it");

  std::vector<uint8_t> head(kHeaderBytes);
  if (fileBytes < kHeaderBytes || std::fread(head.data(), 1, head.size(), file.get()) != head.size())
    return Fail(ArtCacheRead::Damaged, why, "cut short in its header");
  if (std::memcmp(head.data(), kMagic, sizeof kMagic) != 0)
    return Fail(ArtCacheRead::Damaged, why, "not an art cache");
  MetaReader header(std::span<const uint8_t>(head).subspan(sizeof kMagic));
  const auto format = header.Get<uint32_t>();
  const auto pageCount = header.Get<uint32_t>();
  const auto fileKey = header.Get<uint64_t>();
  const auto metaBytes = header.Get<uint64_t>();
  const auto checksum = header.Get<uint64_t>();
  if (format != kFormat || fileKey != key) return Fail(ArtCacheRead::Stale, why, "made by another version");
  if (pageCount == 0 || pageCount > kMaxPages || metaBytes > kMaxMetaBytes || metaBytes > fileBytes)
    return Fail(ArtCacheRead::Damaged, why, "impossible sizes in its header");

  std::vector<uint8_t> meta(static_cast<size_t>(metaBytes));
  if (std::fread(meta.data(), 1, meta.size(), file.get()) != meta.size())
    return Fail(ArtCacheRead::Damaged, why, "cut short in its index");
  std::vector<uint8_t> summed = head;
  std::memset(summed.data() + kChecksumAt, 0, 8);
  summed.insert(summed.end(), meta.begin(), meta.end());
  if (Checksum(summed, 0) != checksum) return Fail(ArtCacheRead::Damaged, why, "its checksum fails");

  MetaReader reader(meta);
  struct PageSize {
    int width, height;
    size_t packed;
  };
  std::vector<PageSize> sides;
  uint64_t packedBytes = 0;
  for (uint32_t p = 0; p < pageCount; ++p) {
    const auto w = reader.Get<uint32_t>(), h = reader.Get<uint32_t>(), packed = reader.Get<uint32_t>();
    if (w == 0 || h == 0 || w > kMaxPageSide || h > kMaxPageSide || packed == 0)
      return Fail(ArtCacheRead::Damaged, why, "a page of impossible size");
    sides.push_back({static_cast<int>(w), static_cast<int>(h), packed});
    packedBytes += packed;
  }
  while (!reader.failed && !reader.done()) {
    PackedArt::Sprite s;
    const auto nameBytes = reader.Get<uint32_t>();
    if (nameBytes == 0 || nameBytes > kMaxNameBytes)
      return Fail(ArtCacheRead::Damaged, why, "a bad sprite name");
    s.name = reader.Text(nameBytes);
    const auto page = reader.Get<uint32_t>();
    s.region = {reader.Get<float>(), reader.Get<float>(), reader.Get<float>(), reader.Get<float>()};
    s.borders = {reader.Get<float>(), reader.Get<float>(), reader.Get<float>(), reader.Get<float>()};
    if (reader.failed) break;
    const engine::RectF bordersAsRect{s.borders.left, s.borders.top, s.borders.right, s.borders.bottom};
    if (page >= pageCount || !Finite(s.region) || !Finite(bordersAsRect) || s.region.x < 0 ||
        s.region.y < 0 || s.region.w <= 0 || s.region.h <= 0 ||
        s.region.x + s.region.w > static_cast<float>(sides[page].width) ||
        s.region.y + s.region.h > static_cast<float>(sides[page].height))
      return Fail(ArtCacheRead::Damaged, why, "sprite \"" + s.name + "\" lies off its page");
    s.page = static_cast<int>(page);
    sprites.push_back(std::move(s));
  }
  if (reader.failed) return Fail(ArtCacheRead::Damaged, why, "a broken index");
  if (fileBytes != kHeaderBytes + metaBytes + packedBytes)
    return Fail(ArtCacheRead::Damaged, why,
                fileBytes < kHeaderBytes + metaBytes + packedBytes ? "cut short in its pictures"
                                                                   : "longer than it says");

  // Every packed page in one read, straight into memory nobody clears first (the web's libc++
  // has no make_unique_for_overwrite).
  const auto packed = std::unique_ptr<uint8_t[]>(new uint8_t[static_cast<size_t>(packedBytes)]);
  if (std::fread(packed.get(), 1, static_cast<size_t>(packedBytes), file.get()) != packedBytes)
    return Fail(ArtCacheRead::Damaged, why, "cut short in its pictures");
  std::vector<std::pair<int, int>> sizes;
  std::vector<size_t> starts;
  for (size_t at = 0; const PageSize& side : sides) {
    sizes.emplace_back(side.width, side.height);
    starts.push_back(at);
    at += side.packed;
  }
  // Each page's own reason, as pages may unpack at once.
  std::vector<std::string> broken(sides.size());
  const bool made = makePages(sizes, [&](size_t page, engine::Pixel* pixels) {
    const PageSize& side = sides[page];
    const uint8_t* frame = packed.get() + starts[page];
    const size_t pixelBytes = static_cast<size_t>(side.width) * side.height * sizeof(engine::Pixel);
    if (ZSTD_getFrameContentSize(frame, side.packed) != pixelBytes) {
      broken[page] = "a page of the wrong size";
      return false;
    }
    const std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!context) {
      broken[page] = "no memory to unpack it";
      return false;
    }
    const size_t unpacked = ZSTD_decompressDCtx(context.get(), pixels, pixelBytes, frame, side.packed);
    if (ZSTD_isError(unpacked) || unpacked != pixelBytes) {
      broken[page] = std::string("a page does not unpack (") +
                     (ZSTD_isError(unpacked) ? ZSTD_getErrorName(unpacked) : "cut short") + ")";
      return false;
    }
    return true;
  });
  if (made) return ArtCacheRead::Loaded;
  const auto reason =
      std::find_if(broken.begin(), broken.end(), [](const std::string& r) { return !r.empty(); });
  return Fail(ArtCacheRead::Damaged, why, reason == broken.end() ? "no memory for a page" : *reason);
}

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

bool WriteArtCache(const std::string& path, uint64_t key, const PackedArt& art, std::string* why) {
  RemoveAbandonedTemporaries(path);
  std::vector<std::vector<uint8_t>> packedPages;
  const std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
  if (!context ||
      ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kCompressionLevel)) ||
      ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1))) {
    if (why) *why = "cannot start the packer";
    return false;
  }
  // One scratch buffer of the worst case, never cleared: only the bytes packed into it are ever
  // touched, so it costs what the packed page is, not what the page is.
  size_t largest = 0;
  for (const engine::Image& page : art.pages) largest = std::max(largest, PixelBytes(page));
  const size_t bound = ZSTD_compressBound(largest);
  const auto scratch = std::unique_ptr<uint8_t[]>(
      new uint8_t[bound]);  // left unset: the web's libc++ lacks make_unique_for_overwrite
  for (const engine::Image& page : art.pages) {
    const size_t bytes = ZSTD_compress2(context.get(), scratch.get(), bound, page.data(), PixelBytes(page));
    if (ZSTD_isError(bytes)) {
      if (why) *why = std::string("cannot pack a page: ") + ZSTD_getErrorName(bytes);
      return false;
    }
    packedPages.emplace_back(scratch.get(), scratch.get() + bytes);
  }
  std::vector<uint8_t> meta;
  for (size_t p = 0; p < art.pages.size(); ++p) {
    Put(meta, static_cast<uint32_t>(art.pages[p].width()));
    Put(meta, static_cast<uint32_t>(art.pages[p].height()));
    Put(meta, static_cast<uint32_t>(packedPages[p].size()));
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
  const uint64_t checksum = Checksum(summed, 0);
  std::memcpy(head.data() + kChecksumAt, &checksum, sizeof checksum);

  // Each writer has its own temporary name, so two games starting at once never mix their bytes.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  auto failed = [&](const std::string& reason) {
    if (why) *why = reason + ": " + std::strerror(errno);
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  };
  errno = 0;
  if (engine::NotAPlainFile(temporary)) return failed(temporary + " is in the way and not a file");
  std::FILE* raw = std::fopen(temporary.c_str(), "wb");
  if (!raw) return failed("cannot create " + temporary);
  bool written = std::fwrite(head.data(), 1, head.size(), raw) == head.size() &&
                 std::fwrite(meta.data(), 1, meta.size(), raw) == meta.size();
  for (const std::vector<uint8_t>& packed : packedPages)
    written = written && std::fwrite(packed.data(), 1, packed.size(), raw) == packed.size();
  written = std::fflush(raw) == 0 && written;
  if (std::fclose(raw) != 0 || !written) return failed("cannot write " + temporary);
  std::error_code renamed;
  fs::rename(temporary, path, renamed);
  if (renamed) {
    errno = renamed.value();
    return failed("cannot rename it to " + path);
  }
  return true;
}
