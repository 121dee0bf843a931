/*
 * Measures the prepared sound clips as raw 16-bit samples, without playing them. The sounds are
 * made once for the whole suite and looked up by path in the shared clip store, and the tests only
 * read them. The checks cover length, loudness, headroom, silent ends and, for the music, a join
 * that the loop can cross unheard.
 */
#include "art/SoundBank.h"

#include "engine/audio/AudioClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The music flag chooses the length limits: 15 to 30 seconds for a track, 0.05 to 2 seconds for an
// effect.
struct SoundCase {
  const char* path;
  bool music;
};

// Every path the game plays.
constexpr SoundCase kSounds[] = {
    {"Music/bgm1", true},        {"Music/bgm2", true},    {"Music/ButtonClick", false},
    {"Music/BuyCar", false},     {"Music/Merge", false},  {"Music/newcar", false},
    {"Music/shache", false},     {"Music/power", false},  {"Music/dazhao", false},
    {"Music/goldpaopao", false}, {"Music/zhuang", false}, {"Music/mingdi1", false},
    {"Music/win", false},
};

// The largest 16-bit sample. The threshold derived from it below comes to 32767 / 200 = 163.
constexpr int kFullScale = 32767;
// Close enough to silence that starting or stopping there cannot click.
constexpr int kNearSilence = kFullScale / 200;

class SoundBankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { PrepareGameSounds(); }
  static void TearDownTestSuite() { engine::AudioClips::Shared().Clear(); }
};

TEST_F(SoundBankTest, EveryPathHasAShortEffectOrALongTrack) {
  for (const SoundCase& s : kSounds) {
    const engine::ClipRef clip = engine::AudioClips::Shared().Find(s.path);
    ASSERT_NE(clip, nullptr) << s.path;
    EXPECT_EQ(clip->name, s.path);
    if (s.music) {
      EXPECT_GE(clip->seconds(), 15.0f) << s.path;
      EXPECT_LE(clip->seconds(), 30.0f) << s.path;
    } else {
      EXPECT_GE(clip->seconds(), 0.05f) << s.path;
      EXPECT_LE(clip->seconds(), 2.0f) << s.path;
    }
  }
}

TEST_F(SoundBankTest, EverySoundIsAudibleWithoutClippingAndStartsAndEndsSilent) {
  for (const SoundCase& s : kSounds) {
    const engine::ClipRef clip = engine::AudioClips::Shared().Find(s.path);
    ASSERT_NE(clip, nullptr) << s.path;
    const auto& v = clip->samples;
    // Guards the division by the sample count and the reads of the first and last sample.
    ASSERT_GT(v.size(), 2u) << s.path;
    int peak = 0;
    double energy = 0.0;
    int atLimit = 0;
    for (int16_t x : v) {
      peak = std::max(peak, std::abs(static_cast<int>(x)));
      // Squares are summed as double, because a few loud samples would already overflow an int.
      energy += static_cast<double>(x) * x;
      if (x >= kFullScale || x <= -kFullScale) ++atLimit;
    }
    const double rms = std::sqrt(energy / static_cast<double>(v.size()));
    // The peak must lie between 9830 and 31128, and the root mean square must reach about 328, so
    // a lone spike in silence does not pass as audible.
    EXPECT_GE(peak, kFullScale * 3 / 10) << s.path << ": too quiet";
    EXPECT_LE(peak, kFullScale * 95 / 100) << s.path << ": no headroom";
    EXPECT_EQ(atLimit, 0) << s.path << ": clipped";
    EXPECT_GE(rms, kFullScale / 100.0) << s.path << ": hardly more than silence";
    EXPECT_LE(std::abs(v.front()), kNearSilence) << s.path;
    EXPECT_LE(std::abs(v.back()), kNearSilence) << s.path;
  }
}

TEST_F(SoundBankTest, MusicLoopsJoinWithoutASeam) {
  for (const char* path : {"Music/bgm1", "Music/bgm2"}) {
    const engine::ClipRef clip = engine::AudioClips::Shared().Find(path);
    ASSERT_NE(clip, nullptr) << path;
    const auto& v = clip->samples;
    const size_t n = v.size();
    // Compares the slope before, across and after the join. Ending on -20, -10 and starting on 0,
    // 10 gives 10 for all three, a straight line through the loop point. A jump or a sharp bend
    // there would be heard as a click on each repeat.
    const int headSlope = v[1] - v[0];
    const int tailSlope = v[n - 1] - v[n - 2];
    // Across the join the wave steps from the last sample to the first.
    const int joinStep = v[0] - v[n - 1];
    EXPECT_LE(std::abs(v[0]), kNearSilence) << path;
    EXPECT_LE(std::abs(v[n - 1]), kNearSilence) << path;
    EXPECT_LE(std::abs(headSlope - tailSlope), kNearSilence) << path;
    EXPECT_LE(std::abs(joinStep - tailSlope), kNearSilence) << path;
  }
}

}  // namespace
