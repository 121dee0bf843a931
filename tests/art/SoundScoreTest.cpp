/*
 * Checks the small note language that turns text into tones: note names, the placing of notes and
 * rests on beats, and what happens at a note that cannot be read. Lines are rendered to clips and
 * judged by the peak level in chosen stretches of samples.
 */
#include "art/SoundScore.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

TEST(SoundScoreTest, ReadsNoteNames) {
  struct Case {
    const char* name;
    int midi;
  };
  // The number is 12 * (octave + 1) plus the semitone above C, so A4 is 60 + 9 = 69. C-1 gives a
  // valid 0, which is why a refused name returns -1 instead.
  const Case cases[] = {{"A4", 69}, {"C4", 60}, {"C-1", 0}, {"F#5", 78}, {"Bb3", 58}, {"G#2", 44},
                        {"H4", -1}, {"C", -1},  {"C#", -1}, {"C4x", -1}, {"c4", -1},  {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(SoundScore::NoteNumber(c.name), c.midi) << c.name;
}

TEST(SoundScoreTest, LinePlacesNotesOnTheBeatGridAndRestsLeaveSilence) {
  SoundScore score(120.0, 4);  // half a second per beat
  ASSERT_EQ(score.synth().size(), static_cast<size_t>(2 * engine::AudioClip::kSampleRate));
  // The notes fill beats 0 and 3, and the rest covers beats 1 and 2. The windows below stay clear
  // of the edges, where the sound rises and fades.
  score.Line(SoundTone{.env = {.attack = 0.001f, .release = 0.001f}}, 0, "A4:1 -:2 A4:1", 1.0);
  const auto v = score.synth().ToClip("line", 0.5f).samples;
  const size_t beat = engine::AudioClip::kSampleRate / 2;
  auto loud = [&](size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(v[i])));
    return peak;
  };
  EXPECT_GT(loud(beat / 4, beat * 3 / 4), 10000);
  EXPECT_EQ(loud(beat + 100, 3 * beat - 100), 0) << "two beats of rest";
  EXPECT_GT(loud(3 * beat + beat / 4, 4 * beat - beat / 4), 10000);
}

TEST(SoundScoreTest, BadNoteIsLoggedAndEndsTheLine) {
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  SoundScore score(120.0, 4);
  score.Line(SoundTone{}, 0, "A4:1 X9:1 A4:1");
  EXPECT_TRUE(log.HasError("X9:1"));
  const auto v = score.synth().ToClip("bad", 0.5f).samples;
  int lateMax = 0;
  // The second half begins at beat 2, just where the third note would have started.
  for (size_t i = v.size() / 2; i < v.size(); ++i)
    lateMax = std::max(lateMax, std::abs(static_cast<int>(v[i])));
  EXPECT_EQ(lateMax, 0) << "nothing after the bad note";
  engine::SetLogToStderr(true);
}

}  // namespace
