/*
 * Turns note text and drum hits placed on a beat grid into voices mixed in one synth buffer. The
 * constructor fixes the tempo and the buffer's length, and later calls use that tempo to turn
 * beats into seconds. A line of notes is split into words, each word gives a pitch and a length,
 * and the sounding ones reach the synth through Note. Drum hits need no pitch and add tones or
 * noise directly.
 */
#include "art/SoundScore.h"

#include "engine/base/DecimalText.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// Runs of spaces give no empty words. The views point into the given text and must not outlive it.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t begin = text.find_first_not_of(' ', at);
    if (begin == std::string_view::npos) break;
    // For the last word find gives npos, which min turns into the end of the text.
    const size_t end = std::min(text.find(' ', begin), text.size());
    words.push_back(text.substr(begin, end - begin));
    at = end;
  }
  return words;
}

}  // namespace

SoundScore::SoundScore(double bpm, int beats) : beatSeconds_(60.0 / bpm), synth_(beats * 60.0 / bpm) {}

// The cursor moves by the full length while gate shortens just the sound: from beat 0, "E5:0.5 -:1
// G#4:2" starts G#4 at beat 1.5, and a gate of 0.95 lets it sound for 1.9 beats.
void SoundScore::Line(const SoundTone& voice, double beat, std::string_view notes, double gate) {
  for (std::string_view word : Words(notes)) {
    const size_t colon = word.find(':');
    double beats = 0.0;
    const std::string_view length =
        colon == std::string_view::npos ? std::string_view() : word.substr(colon + 1);
    const auto parsed = engine::ReadDecimal(length.data(), length.data() + length.size(), beats);
    const std::string_view name = word.substr(0, colon);
    const int midi = NoteNumber(name);
    // A rest also gives -1, so the name tells it from a bad note. A bad word ends the line, and
    // notes already placed stay.
    if (parsed.ec != std::errc() || (midi < 0 && name != "-")) {
      engine::LogError("score: bad note " + std::string(word));
      return;
    }
    if (midi >= 0) Note(voice, beat, beats * gate, midi);
    beat += beats;
  }
}

void SoundScore::Note(const SoundTone& voice, double beat, double beats, int midi, float amp) {
  synth_.AddNote(voice, Seconds(beat), Seconds(beats), midi, amp);
}

void SoundScore::Kick(double beat, float amp) {
  synth_.Add(SoundTone{.start = Seconds(beat),
                       .length = 0.22,
                       .freq = 150.0f,
                       .freqEnd = 42.0f,
                       .amp = 0.9f * amp,
                       .env = {.attack = 0.002f, .decay = 0.09f, .sustain = 0.0f, .release = 0.04f}});
}

void SoundScore::Snare(double beat, float amp) {
  const double at = Seconds(beat);
  synth_.Add(SoundNoise{.start = at,
                        .length = 0.16,
                        .amp = 0.55f * amp,
                        .filter = SoundFilter::Bandpass,
                        .cutoff = 2200.0f,
                        .cutoffEnd = 1500.0f,
                        .q = 0.6f,
                        .env = {.attack = 0.001f, .decay = 0.05f, .sustain = 0.0f, .release = 0.04f}});
  synth_.Add(SoundTone{.start = at,
                       .length = 0.09,
                       .freq = 210.0f,
                       .freqEnd = 160.0f,
                       .amp = 0.3f * amp,
                       .env = {.attack = 0.001f, .decay = 0.03f, .sustain = 0.0f, .release = 0.03f}});
}

void SoundScore::Hat(double beat, float amp) {
  synth_.Add(SoundNoise{.start = Seconds(beat),
                        .length = 0.045,
                        .amp = 0.22f * amp,
                        .filter = SoundFilter::Highpass,
                        .cutoff = 7500.0f,
                        .q = 0.7f,
                        .env = {.attack = 0.001f, .decay = 0.012f, .sustain = 0.0f, .release = 0.015f}});
}

// Octaves change at C, so A4 is 12 * 5 + 9 = 69 and Bb3 is 12 * 4 + 11 - 1 = 58.
int SoundScore::NoteNumber(std::string_view name) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int semitone = kSteps[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
  int octave = 0;
  const auto parsed = std::from_chars(name.data() + at, name.data() + name.size(), octave);
  // The digits must reach the end of the name, so "C4x" and "C#" are refused.
  if (parsed.ec != std::errc() || parsed.ptr != name.data() + name.size() || at == name.size()) return -1;
  return 12 * (octave + 1) + semitone;
}
