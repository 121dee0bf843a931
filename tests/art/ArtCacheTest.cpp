/*
 * Checks the cache file that holds packed art, first on its own and then as part of the game's
 * start-up. The first tests write a tiny hand-made set under a key, then read it back, damage its
 * bytes or load it into textures, expecting either the whole art or nothing. The later ones run
 * PrepareGameArt against a cache path and tell from the atlas, the log and the file left behind
 * whether the art was read or drawn again. The key ties the two halves together: it decides
 * whether an undamaged file is loaded or counts as stale.
 */
#include "art/ArtCache.h"

#include "art/ArtWorkers.h"
#include "art/GameArt.h"
#include "engine/base/Log.h"
#include "engine/platform/Renderer.h"
#include "engine/render/MeshLibrary.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Image;
using engine::Pixel;

// The tests need only that writer and reader pass the same number; kKey + 1 serves as the key of
// other art.
constexpr uint64_t kKey = 0x1234'5678'9abc'def0ull;

// Two small pages with a pattern no two pixels share, and three sprites on them.
PackedArt SmallArt() {
  // Tests below lean on these exact values. Page 0 is 16 by 8 and page 1 is 16 by 12, so a height
  // of 12 identifies page 1. The damage offsets count on two pages and on the nine letters of
  // "btn_green" coming first. "#6DBF52" ends exactly at the right and bottom edges of page 0 (10 +
  // 6 = 16, 1 + 7 = 8), which must still count as on the page.
  PackedArt art;
  for (int p = 0; p < 2; ++p) {
    Image& page = art.pages.emplace_back(16, 8 + 4 * p);
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        page.at(x, y) = {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 20),
                         static_cast<uint8_t>(p * 100), static_cast<uint8_t>(255 - x)};
  }
  art.sprites = {{"btn_green", 0, {2, 2, 8, 4}, {1, 2, 3, 4}},
                 {"1", 1, {0, 0, 16, 12}, {}},
                 {"#6DBF52", 0, {10, 1, 6, 7}, {}}};
  return art;
}

// A file that can't be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters for the shortened copies: no tail of the longer file may remain. The stream
// is a temporary, so the file is flushed and closed before the function returns.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The sizes are asserted before the pixels are compared, as memcmp would otherwise run past the
// smaller page. A failed ASSERT leaves this helper only; the calling test goes on, marked as
// failed. Sprites are compared by position, so their order must match too.
void ExpectSameArt(const PackedArt& a, const PackedArt& b) {
  ASSERT_EQ(a.pages.size(), b.pages.size());
  for (size_t p = 0; p < a.pages.size(); ++p) {
    ASSERT_EQ(a.pages[p].width(), b.pages[p].width());
    ASSERT_EQ(a.pages[p].height(), b.pages[p].height());
    EXPECT_EQ(std::memcmp(a.pages[p].data(), b.pages[p].data(),
                          sizeof(Pixel) * static_cast<size_t>(a.pages[p].width()) * a.pages[p].height()),
              0)
        << "page " << p;
  }
  ASSERT_EQ(a.sprites.size(), b.sprites.size());
  for (size_t i = 0; i < a.sprites.size(); ++i) {
    SCOPED_TRACE(a.sprites[i].name);
    EXPECT_EQ(a.sprites[i].name, b.sprites[i].name);
    EXPECT_EQ(a.sprites[i].page, b.sprites[i].page);
    EXPECT_EQ(a.sprites[i].region.x, b.sprites[i].region.x);
    EXPECT_EQ(a.sprites[i].region.y, b.sprites[i].region.y);
    EXPECT_EQ(a.sprites[i].region.w, b.sprites[i].region.w);
    EXPECT_EQ(a.sprites[i].region.h, b.sprites[i].region.h);
    EXPECT_EQ(a.sprites[i].borders.left, b.sprites[i].borders.left);
    EXPECT_EQ(a.sprites[i].borders.bottom, b.sprites[i].borders.bottom);
  }
}

class ArtCacheFile : public ::testing::Test {
 protected:
  // Each test starts from a valid file in a folder of its own. A failed ASSERT here keeps the test
  // body from running on a file that was never written.
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_TRUE(WriteArtCache(path_, kKey, SmallArt()));
    bytes_ = ReadBytes(path_);
  }
  // Declared before path_, whose initialiser calls dir_.File.
  TempDir dir_;
  std::string path_ = dir_.File("art.cache");
  // The undamaged file, from which tests make their broken copies.
  std::vector<uint8_t> bytes_;
};

TEST_F(ArtCacheFile, ReadsBackEveryPixelAndSprite) {
  PackedArt read;
  ASSERT_EQ(ReadArtCache(path_, kKey, read), ArtCacheRead::Loaded);
  ExpectSameArt(read, SmallArt());
  // Written through a temporary file of its own, which is gone once renamed into place.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

TEST_F(ArtCacheFile, AnotherKeyIsStaleAndNoFileIsMissing) {
  PackedArt read;
  std::string why;
  EXPECT_EQ(ReadArtCache(path_, kKey + 1, read, &why), ArtCacheRead::Stale);
  // A refused file must leave the output empty, so a caller can't pick up half of the old art.
  EXPECT_TRUE(read.pages.empty() && read.sprites.empty());
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(ReadArtCache(dir_.File("none.cache"), kKey, read), ArtCacheRead::Missing);
}

// Each case damages the written file in one way; none may be taken for the art.
TEST_F(ArtCacheFile, EveryDamageIsCaught) {
  // The file is a 40-byte header, then the index of pages and sprites, then the packed pictures up
  // to the end. The index size is an eight-byte number at offset 24, read here so that the offsets
  // below follow the file as written.
  const size_t meta = 40;
  uint64_t metaBytes = 0;
  std::memcpy(&metaBytes, bytes_.data() + 24, sizeof metaBytes);
  const size_t firstPacked = meta + metaBytes;
  const size_t lastPacked = bytes_.size() - 1;
  const size_t firstSprite = meta + 2 * 12;  // after both pages' width, height and packed size
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // A sprite's entry is a four-byte name length, the name, a four-byte page and then the region.
  // With two pages of 12 bytes each the first sprite starts at 40 + 24 = 64, its name at 68, and
  // 64 + 4 + 9 + 4 + 3 = 84 is the highest byte of the region's x, which throws the sprite far off
  // its 16-pixel page. Byte 30 is a high byte of the index size, and bytes 12 and 13 make the page
  // count 65535.
  const std::vector<Case> cases = {
      {"empty", [](auto& b) { b.clear(); }},
      {"cut in the header", [](auto& b) { b.resize(20); }},
      {"cut in the index", [&](auto& b) { b.resize(meta + 10); }},
      {"cut in the pictures", [&](auto& b) { b.resize((firstPacked + b.size()) / 2); }},
      {"last byte missing", [](auto& b) { b.pop_back(); }},
      {"a byte too many", [](auto& b) { b.push_back(0); }},
      {"other magic", [](auto& b) { b[0] = 'X'; }},
      {"a packed byte changed", [&](auto& b) { b[(firstPacked + lastPacked) / 2] ^= 0x01; }},
      {"the last packed byte changed", [&](auto& b) { b[lastPacked] ^= 0x01; }},
      {"the first packed byte changed", [&](auto& b) { b[firstPacked] ^= 0x80; }},
      {"a page's width changed", [&](auto& b) { b[meta] = 15; }},
      {"huge page count", [](auto& b) { b[12] = 0xff, b[13] = 0xff; }},
      {"huge index size", [](auto& b) { b[30] = 0x7f; }},
      {"a name changed", [&](auto& b) { b[firstSprite + 4] ^= 0x20; }},
      {"a sprite off its page", [&](auto& b) { b[firstSprite + 4 + 9 + 4 + 3] = 0x47; }},
      {"the checksum changed", [](auto& b) { b[32] ^= 0x10; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that damages don't add up and hide one another.
    std::vector<uint8_t> broken = bytes_;
    c.damage(broken);
    WriteBytes(path_, broken);
    PackedArt read;
    std::string why;
    // Damaged is asked for exactly: even an empty file is not Missing, and a broken one under the
    // right key is not Stale.
    EXPECT_EQ(ReadArtCache(path_, kKey, read, &why), ArtCacheRead::Damaged);
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(read.pages.empty() && read.sprites.empty());
  }
}

// Loaded straight into textures: the pixels arrive whole, and a page that fails to unpack
// (found only once earlier pages are textures) leaves no sprite behind.
TEST_F(ArtCacheFile, LoadsIntoTexturesOrLeavesNothing) {
  // As large as page 1, so that each pixel of the page lands on one pixel of the picture read
  // back.
  const auto renderer = engine::Renderer::CreateOffscreen(16, 12);
  ASSERT_TRUE(renderer);
  engine::SpriteAtlas atlas;
  ASSERT_EQ(LoadArtCache(path_, kKey, *renderer, atlas), ArtCacheRead::Loaded);
  const engine::SpriteFrame* page1 = atlas.Find("1");
  ASSERT_NE(page1, nullptr);
  renderer->Clear({0, 0, 0, 0});
  renderer->DrawImage(page1->texture, {}, {0, 0, 16, 12}, {1, 1, 1, 1});
  const Image drawn = renderer->ReadPixels();
  // Held in a variable because expected refers into it; a reference into a temporary's pages would
  // dangle.
  const PackedArt small = SmallArt();
  const Image& expected = small.pages[1];
  // Drawn with blending over black: the colour scaled by its alpha, to within rounding.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{7, 5}, std::pair{15, 11}}) {
    const Pixel want = expected.at(x, y), got = drawn.at(x, y);
    // At (15, 11) green is 220 and alpha 240, so 220 * 240 / 255 = 207 is wanted, give or take 2.
    EXPECT_NEAR(got.g, want.g * want.a / 255, 2) << x << "," << y;
  }

  std::vector<uint8_t> broken = bytes_;
  broken.back() ^= 0x01;  // in the last page's checksum
  WriteBytes(path_, broken);
  engine::SpriteAtlas none;
  std::string why;
  EXPECT_EQ(LoadArtCache(path_, kKey, *renderer, none, &why), ArtCacheRead::Damaged);
  EXPECT_FALSE(none.Has("btn_green") || none.Has("1") || none.Has("#6DBF52"));
  // The reason shows that the load got as far as unpacking, and was not turned away by the earlier
  // checks of header and index.
  EXPECT_NE(why.find("unpack"), std::string::npos) << why;
}

TEST(ArtCacheWrite, AFolderThatCannotBeWrittenFailsWithTheReason) {
  TempDir dir;
  // A regular file where the folder should be: refused even to a user who may write anywhere.
  const std::string notAFolder = dir.File("plain");
  std::ofstream(notAFolder) << "x";
  std::string why;
  EXPECT_FALSE(WriteArtCache(notAFolder + "/art.cache", kKey, SmallArt(), &why));
  EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
}

// A game killed while writing leaves its temporary file; an old one goes with the next write,
// a fresh one (another game writing now) stays.
TEST(ArtCacheWrite, TemporariesLeftByAKilledGameAreRemoved) {
  TempDir dir;
  const std::string path = dir.File("art.cache");
  // Age and name must both fit for a file to be removed: fresh has the name of a temporary but is
  // new, and save.db is just as old but no temporary of this cache.
  const std::string old = path + ".tmp4242", fresh = path + ".tmp4343", other = dir.File("save.db");
  for (const std::string& file : {old, fresh, other}) std::ofstream(file) << "half";
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::last_write_time(old, longAgo);
  fs::last_write_time(other, longAgo);
  ASSERT_TRUE(WriteArtCache(path, kKey, SmallArt()));
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(path));
}

// The whole start-up path, with a small set of car levels.
class GameArtCache : public ::testing::Test {
 protected:
  // The mesh library is one instance shared by the whole process, so it is emptied before and
  // after each test to keep meshes from passing between them. Logging to stderr is off because
  // some tests provoke errors on purpose.
  void SetUp() override {
    engine::SetLogToStderr(false);
    engine::MeshLibrary::Instance().Clear();
  }
  void TearDown() override {
    engine::MeshLibrary::Instance().Clear();
    engine::SetLogToStderr(true);
  }

  // Stands for one start of the game. The atlas is replaced first, so sprites from an earlier call
  // can't satisfy the checks that follow.
  bool Prepare(int carLevels, const std::string& cache) {
    atlas_ = engine::SpriteAtlas();
    return PrepareGameArt(*renderer_, atlas_, {carLevels, {"#6DBF52"}, {"title1"}}, cache);
  }
  // Reads the file under the key for that many car levels, which tells what art it was written
  // for. The colour and title must be the same as in Prepare, or the key would differ and the file
  // would look stale.
  ArtCacheRead ReadWithLevels(int carLevels, PackedArt& out) {
    return ReadArtCache(path_, GameArtKey({carLevels, {"#6DBF52"}, {"title1"}}), out);
  }
  void ExpectWholeAtlas(int carLevels) {
    for (const std::string name : {"btn_green", "panel", "#6DBF52", "title1"})
      EXPECT_TRUE(atlas_.Has(name)) << name;
    for (int level = 1; level <= carLevels; ++level) EXPECT_TRUE(atlas_.Has(std::to_string(level))) << level;
    // One level more than asked for must be absent, which also shows that the level count reached
    // the drawing.
    EXPECT_FALSE(atlas_.Has(std::to_string(carLevels + 1)));
  }

  TempDir dir_;
  std::string path_ = dir_.File("art.cache");
  std::unique_ptr<engine::Renderer> renderer_ = engine::Renderer::CreateOffscreen(32, 32);
  engine::SpriteAtlas atlas_;
  // Gathers lines over the whole test, so a count of errors covers every Prepare call in it.
  engine::CapturingSink log_;
};

TEST_F(GameArtCache, AColdStartWritesWhatTheNextReadsAndTheCacheIsWhatIsUsed) {
  ASSERT_TRUE(Prepare(2, path_));
  ExpectWholeAtlas(2);
  PackedArt cached;
  ASSERT_EQ(ReadWithLevels(2, cached), ArtCacheRead::Loaded);
  EXPECT_TRUE(log_.errorLines().empty());

  // A file under the same key is taken as it is: its own page size shows it was used.
  PackedArt marked = SmallArt();
  marked.sprites.clear();
  // Every name the game's art needs is kept, but each points to a 2 by 2 patch of page 1. Art
  // drawn afresh would not have these sizes, so the 2 and the 12 below can only come from the
  // file.
  for (const PackedArt::Sprite& s : cached.sprites) marked.sprites.push_back({s.name, 1, {0, 0, 2, 2}, {}});
  ASSERT_TRUE(WriteArtCache(path_, GameArtKey({2, {"#6DBF52"}, {"title1"}}), marked));
  ASSERT_TRUE(Prepare(2, path_));
  const engine::SpriteFrame* frame = atlas_.Find("btn_green");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->region.w, 2);
  EXPECT_EQ(renderer_->TextureSize(frame->texture).y, 12);
}

TEST_F(GameArtCache, AStaleCacheIsDrawnAgainAndReplaced) {
  ASSERT_TRUE(Prepare(2, path_));
  // The same path with another level count gives another key, as after an update that adds a car.
  ASSERT_TRUE(Prepare(3, path_));
  ExpectWholeAtlas(3);
  EXPECT_TRUE(log_.HasInfo("holds other art; drawing it again"));
  PackedArt read;
  // The old key no longer opens the file: the new art took its place.
  EXPECT_EQ(ReadWithLevels(2, read), ArtCacheRead::Stale);
  EXPECT_EQ(ReadWithLevels(3, read), ArtCacheRead::Loaded);
}

TEST_F(GameArtCache, ADamagedCacheIsDrawnAgainWithAnErrorLine) {
  ASSERT_TRUE(Prepare(2, path_));
  std::vector<uint8_t> bytes = ReadBytes(path_);
  // Half the file still holds the header and the index, so the cut falls in the pictures, as the
  // message below says.
  bytes.resize(bytes.size() / 2);
  WriteBytes(path_, bytes);
  ASSERT_TRUE(Prepare(2, path_));
  ExpectWholeAtlas(2);
  // One line in all: the first, cold start must not have logged an error for the missing file.
  ASSERT_EQ(log_.errorLines().size(), 1u);
  EXPECT_EQ(log_.errorLines()[0],
            "Generated art: " + path_ + " is damaged (cut short in its pictures); drawing it again");
  PackedArt read;
  EXPECT_EQ(ReadWithLevels(2, read), ArtCacheRead::Loaded) << "written again";
}

TEST_F(GameArtCache, AnUnwritableFolderCostsOnlyTheCache) {
  const std::string notAFolder = dir_.File("plain");
  std::ofstream(notAFolder) << "x";
  // Preparing still succeeds, since the drawn art goes into the atlas whether or not it could be
  // saved.
  ASSERT_TRUE(Prepare(2, notAFolder + "/art.cache"));
  ExpectWholeAtlas(2);
  EXPECT_TRUE(log_.HasError("Generated art: no cache (cannot create"));
}

// The threads share the drawing out, and the cache keeps what they drew: every page the same
// as one thread drawing alone.
TEST_F(GameArtCache, DrawingOnThreadsMakesTheSamePagesAsOneThread) {
  ASSERT_TRUE(Prepare(3, path_));
  PackedArt cached;
  ASSERT_EQ(ReadWithLevels(3, cached), ArtCacheRead::Loaded);
  engine::AtlasBuilder alone;
  // The last argument is the number of threads. The sources must match those of Prepare(3, path_)
  // for the comparison to mean anything.
  DrawGameSprites(alone, {3, {"#6DBF52"}, {"title1"}}, 1);
  ASSERT_TRUE(alone.Compose(nullptr));
  // Pages are compared byte for byte and sprites in order, so the layout may not depend on which
  // thread finishes first.
  ExpectSameArt(cached, TakePackedArt(alone));
}

}  // namespace
