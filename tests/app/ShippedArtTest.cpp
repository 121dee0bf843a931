#include "app/Assets.h"
#include "art/ArtCache.h"
#include "art/GameArt.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The art the build ships is what the generator draws from the shipped tables now: pictures
// changed in code or in the tables without it would greet a new player with stale ones.
TEST(ShippedArtTest, IsWhatTheGeneratorDrawsFromTheShippedTables) {
  const GameArtSources sources = ArtSourcesIn(GEARYARD_ASSET_DIR);
  ASSERT_GT(sources.carLevels, 0);
  PackedArt shipped;
  std::string why;
  ASSERT_EQ(ReadArtCache(GEARYARD_SHIPPED_ART, GameArtKey(sources), shipped, &why), ArtCacheRead::Loaded)
      << why;
  TempDir dir;
  const std::string fresh = dir.File("fresh.cache");
  std::string error;
  ASSERT_TRUE(WriteGameArtCache(sources, fresh, error)) << error;
  EXPECT_EQ(Bytes(fresh), Bytes(GEARYARD_SHIPPED_ART)) << "the same pixels, packed the same";
}

}  // namespace
