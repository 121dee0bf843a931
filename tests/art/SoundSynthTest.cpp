/*
 * Checks the synthesizer through the clips it renders: pitch, fades, filters, peak level and
 * silence. Voices are added to a buffer of fixed length, and ToClip then scales the mix to the
 * requested peak. Pitch is judged by counting zero crossings, so no spectrum is needed.
 */
#include "art/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRate = engine::AudioClip::kSampleRate;

// A steady tone crosses zero upwards once per period, so the count over one second is its
// frequency. The end is exclusive and must not pass the size of v.
int UpwardCrossings(const std::vector<int16_t>& v, size_t from, size_t to) {
  int count = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (v[i - 1] < 0 && v[i] >= 0) ++count;
  }
  return count;
}

TEST(SoundSynthTest, ToneHasItsPitchAndGlidesToTheEnd) {
  SoundSynth steady(1.0);
  steady.Add(SoundTone{.length = 1.0, .freq = 440.0f});
  const auto a = steady.ToClip("a", 0.5f).samples;
  EXPECT_NEAR(UpwardCrossings(a, 0, a.size()), 440, 2);

  SoundSynth glide(1.0);
  glide.Add(SoundTone{.length = 1.0, .freq = 200.0f, .freqEnd = 800.0f});
  const auto g = glide.ToClip("g", 0.5f).samples;
  const size_t tenth = kRate / 10;
  // The pitch moves within the measured tenth. A glide by equal ratios from 200 to 800 Hz grows by
  // about 1.15 there, 1.07 on average, so about 21 crossings are expected instead of 20.
  EXPECT_NEAR(UpwardCrossings(g, 0, tenth), 20 * 1.07, 3) << "starts near 200 Hz";
  EXPECT_NEAR(UpwardCrossings(g, g.size() - tenth, g.size()), 80 / 1.07, 4) << "ends near 800 Hz";
}

TEST(SoundSynthTest, VoicesStartAndEndInSilenceEvenWhenCutByTheEnd) {
  SoundSynth s(0.5);
  s.Add(SoundTone{.start = 0.1, .length = 0.2, .freq = 300.0f, .env = {.attack = 0.01f, .release = 0.05f}});
  // This noise would last until 1.35 s, but the buffer ends at 0.5 s, so its fade has to be moved
  // up to the cut. It starts after the tone has ended at 0.3 s, which leaves the tone's edges
  // undisturbed.
  s.Add(SoundNoise{.start = 0.35, .length = 1.0, .env = {.attack = 0.01f, .release = 0.05f}});
  const auto v = s.ToClip("v", 0.9f).samples;
  const size_t start = kRate / 10;
  const size_t end = start + kRate / 5;
  // Around the tone's edges the level rises from and falls to nothing.
  EXPECT_EQ(v[start - 1], 0);
  EXPECT_LE(std::abs(v[start + 1]), 200);
  EXPECT_LE(std::abs(v[end - 1]), 200);
  EXPECT_LE(std::abs(v.back()), 200) << "the noise running past the end still fades out";
  // Compared by magnitude, since the loudest sample may be negative.
  const int peak =
      *std::max_element(v.begin(), v.end(), [](int16_t x, int16_t y) { return std::abs(x) < std::abs(y); });
  EXPECT_NEAR(std::abs(peak), 0.9 * 32767, 2);
}

TEST(SoundSynthTest, LowpassKeepsTheLowsAndHighpassTheHighs) {
  auto crossingsPerSecond = [](SoundFilter filter) {
    SoundSynth s(1.0);
    s.Add(SoundNoise{.length = 1.0, .filter = filter, .cutoff = 500.0f});
    const auto v = s.ToClip("n", 0.5f).samples;
    return UpwardCrossings(v, 0, v.size());
  };
  EXPECT_LT(crossingsPerSecond(SoundFilter::Lowpass), 1000);
  EXPECT_GT(crossingsPerSecond(SoundFilter::Highpass), 3000);
}

TEST(SoundSynthTest, SilenceStaysSilent) {
  // With no voice the peak is zero and there is nothing to scale up, yet the clip keeps its full
  // length.
  const auto v = SoundSynth(0.1).ToClip("quiet", 0.8f).samples;
  EXPECT_EQ(v.size(), static_cast<size_t>(kRate / 10));
  EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](int16_t x) { return x == 0; }));
}

}  // namespace
