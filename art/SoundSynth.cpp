/*
 * Mixes tones and filtered noise into a float buffer and turns the sum into a 16-bit clip. Place
 * converts a voice's seconds to a range of samples cut to the buffer, and the envelope is then
 * built for that cut range, so a shortened voice still fades. Tones read a wave table with a
 * wrapping phase, while noise draws from a generator whose state carries on between voices. Levels
 * may pass full scale while mixing, because ToClip rescales the whole signal at the end.
 */
#include "art/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRate = engine::AudioClip::kSampleRate;
constexpr int kTableSize = 2048;

using Table = std::array<float, kTableSize + 1>;  // one guard sample for interpolation

// Sums sines at whole multiples of the base pitch, then divides by the largest magnitude so that
// shapes share a peak of 1. At least one harmonic must be non-zero, or that division has no valid
// result.
Table MakeTable(const std::vector<float>& harmonics) {
  Table table{};
  // The loop includes kTableSize itself, which fills the guard with the value one full cycle on,
  // equal to the first sample.
  for (int i = 0; i <= kTableSize; ++i) {
    const double phase = 2.0 * std::numbers::pi * i / kTableSize;
    double v = 0.0;
    for (size_t h = 0; h < harmonics.size(); ++h)
      v += harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
    table[i] = static_cast<float>(v);
  }
  const float peak = *std::max_element(table.begin(), table.end(),
                                       [](float a, float b) { return std::abs(a) < std::abs(b); });
  for (float& v : table) v /= std::abs(peak);
  return table;
}

// The enum value is the index, so the tables must stay in the order of SoundWave. They are built
// on first use and then kept.
const Table& WaveTable(SoundWave wave) {
  static const std::array<Table, 5> tables = {
      MakeTable({1.0f}),
      MakeTable({1.0f, 0.0f, 1.0f / 9, 0.0f, 1.0f / 25, 0.0f, 1.0f / 49}),
      MakeTable({1.0f, 0.0f, 1.0f / 3, 0.0f, 1.0f / 5, 0.0f, 1.0f / 7, 0.0f, 1.0f / 9}),
      MakeTable({1.0f, 0.5f, 0.35f, 0.25f, 0.18f, 0.12f, 0.08f}),
      MakeTable({1.0f, 0.6f, 0.25f, 0.15f, 0.0f, 0.08f}),
  };
  return tables[static_cast<size_t>(wave)];
}

// Phase is a 32-bit fraction of a cycle, so it wraps by itself.
constexpr double kCycle = 4294967296.0;
constexpr int kFracBits = 21;  // 32 bits minus the table's 11

// The top 11 bits pick the sample and the low 21 the position towards the next. A phase of a
// quarter cycle, 2^30, gives index 512; the highest index, 2047, reads the guard as its neighbour.
float Lookup(const Table& table, uint32_t phase) {
  const uint32_t i = phase >> kFracBits;
  const float frac = static_cast<float>(phase & ((1u << kFracBits) - 1)) * (1.0f / (1u << kFracBits));
  return table[i] + (table[i + 1] - table[i]) * frac;
}

// 0 to 1 with zero slope at both ends.
float Smooth(float x) { return x * x * (3.0f - 2.0f * x); }

// Walks an envelope sample by sample over a note of `count` samples.
class EnvelopeRun {
 public:
  EnvelopeRun(const SoundEnvelope& env, size_t count) : count_(count), sustain_(env.sustain) {
    attack_ = static_cast<size_t>(env.attack * kRate);
    release_ = static_cast<size_t>(env.release * kRate);
    // A note too short for both keeps their proportions.
    if (attack_ + release_ > count_) {
      // With 100 samples, an attack of 150 and a release of 50 become 75 and 25. Taking the
      // release as the remainder makes the two fill the note exactly despite rounding.
      const double scale = static_cast<double>(count_) / static_cast<double>(attack_ + release_);
      attack_ = static_cast<size_t>(static_cast<double>(attack_) * scale);
      release_ = count_ - attack_;
    }
    // The distance to sustain shrinks by this factor each sample, so it is down to 1/e after decay
    // seconds. Without decay the level is held at 1, whatever sustain says.
    fall_ = env.decay > 0.0f ? static_cast<float>(std::exp(-1.0 / (env.decay * kRate))) : 1.0f;
    if (env.decay <= 0.0f) sustain_ = 1.0f;
  }

  // May be called at most count times, since the samples left are unsigned and would wrap below
  // zero. Decay starts once the attack is over.
  float Next() {
    float level = 1.0f;
    if (i_ < attack_) {
      level = Smooth(static_cast<float>(i_) / static_cast<float>(attack_));
    } else {
      level = sustain_ + (1.0f - sustain_) * excess_;
      excess_ *= fall_;
    }
    const size_t left = count_ - i_;
    // Multiplying by the fade lets the release start from whatever level the decay has reached.
    // One less than the samples left makes the last sample exactly zero.
    if (left <= release_) level *= Smooth(static_cast<float>(left - 1) / static_cast<float>(release_));
    ++i_;
    return level;
  }

 private:
  size_t count_;
  size_t attack_;
  size_t release_;
  float sustain_;
  float fall_;
  float excess_ = 1.0f;
  size_t i_ = 0;
};

// Topology-preserving state-variable filter: stable while its cutoff moves every sample.
class Svf {
 public:
  Svf(SoundFilter mode, float q) : mode_(mode), k_(1.0f / q) {}

  // Must run before the first Process, as the coefficients start at zero. The filter's memory is
  // untouched, so the cutoff can move mid-note. The limit keeps the tangent away from half the
  // sample rate, where it grows without bound.
  void SetCutoff(float hz) {
    const double g = std::tan(std::numbers::pi * std::min(hz, 0.45f * static_cast<float>(kRate)) / kRate);
    a1_ = static_cast<float>(1.0 / (1.0 + g * (g + k_)));
    a2_ = static_cast<float>(g) * a1_;
    a3_ = static_cast<float>(g) * a2_;
  }

  float Process(float in) {
    const float v3 = in - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode_) {
      case SoundFilter::Lowpass:
        return v2;
      case SoundFilter::Bandpass:
        return v1 * k_;  // gain of one at the centre
      case SoundFilter::Highpass:
        // What is left of the input after the low and the scaled band parts, so the three outputs
        // add up to the input.
        return in - k_ * v1 - v2;
    }
    return v2;
  }

 private:
  SoundFilter mode_;
  float k_;
  float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// Per-sample factor of an exponential sweep from `from` to `to` over `count` samples.
double SweepStep(float from, float to, size_t count) {
  if (to <= 0.0f || count < 2) return 1.0;
  // There are count - 1 steps between the first and last sample: 100 to 400 over 3 samples gives a
  // factor of 2, hence 100, 200, 400.
  return std::pow(static_cast<double>(to) / from, 1.0 / static_cast<double>(count - 1));
}

}  // namespace

SoundSynth::SoundSynth(double seconds) : samples_(static_cast<size_t>(std::llround(seconds * kRate)), 0.0f) {}

SoundSynth::Span SoundSynth::Place(double start, double length) const {
  // A negative start moves to the beginning and keeps the full length, so the voice is shifted,
  // not trimmed at its front.
  const auto first = static_cast<size_t>(std::max<long long>(0, std::llround(start * kRate)));
  if (first >= samples_.size()) return {first, 0};
  const auto count = static_cast<size_t>(std::max<long long>(0, std::llround(length * kRate)));
  return {first, std::min(count, samples_.size() - first)};
}

void SoundSynth::Add(const SoundTone& tone) {
  const Span span = Place(tone.start, tone.length);
  if (span.count == 0) return;
  const Table& table = WaveTable(tone.wave);
  const Table& sine = WaveTable(SoundWave::Sine);
  EnvelopeRun env(tone.env, span.count);
  const double glide = SweepStep(tone.freq, tone.freqEnd, span.count);
  const auto vibratoStep = static_cast<uint32_t>(tone.vibratoHz / kRate * kCycle);
  // Phase units per sample: a tone at a quarter of the sample rate advances 2^30. The advance must
  // stay below 2^32 to fit the phase type.
  double step = tone.freq / kRate * kCycle;
  uint32_t phase = 0;
  uint32_t vibratoPhase = 0;
  float* out = samples_.data() + span.first;
  for (size_t i = 0; i < span.count; ++i) {
    out[i] += tone.amp * env.Next() * Lookup(table, phase);
    double advance = step;
    if (tone.vibratoDepth > 0.0f) {
      // Vibrato bends this sample's advance and leaves step alone, so the bend does not build up
      // in the glide.
      advance *= 1.0f + tone.vibratoDepth * Lookup(sine, vibratoPhase);
      vibratoPhase += vibratoStep;
    }
    phase += static_cast<uint32_t>(advance);
    step *= glide;
  }
}

void SoundSynth::Add(const SoundNoise& noise) {
  const Span span = Place(noise.start, noise.length);
  if (span.count == 0) return;
  EnvelopeRun env(noise.env, span.count);
  Svf filter(noise.filter, noise.q);
  // A sweeping cutoff moves in small steps: the filter's set-up costs a tangent.
  constexpr size_t kSweepSamples = 16;
  // Sixteen per-sample factors in one. Without a sweep it is exactly 1, which the loop tests to
  // leave the cutoff alone.
  const double sweep = std::pow(SweepStep(noise.cutoff, noise.cutoffEnd, span.count), kSweepSamples);
  double cutoff = noise.cutoff;
  filter.SetCutoff(static_cast<float>(cutoff));
  for (size_t i = 0; i < span.count; ++i) {
    // xorshift32: cheap, and the same sounds on every run
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    const float white = static_cast<float>(noise_) / 2147483648.0f - 1.0f;
    if (sweep != 1.0 && i % kSweepSamples == kSweepSamples - 1) {
      cutoff *= sweep;
      filter.SetCutoff(static_cast<float>(cutoff));
    }
    samples_[span.first + i] += noise.amp * env.Next() * filter.Process(white);
  }
}

// A glide's end frequency is taken from the voice as it is and does not move with the note.
void SoundSynth::AddNote(const SoundTone& voice, double start, double length, int midi, float amp) {
  SoundTone tone = voice;
  tone.start = start;
  tone.length = length;
  tone.freq = Pitch(midi);
  tone.amp *= amp;
  Add(tone);
}

engine::AudioClip SoundSynth::ToClip(std::string name, float peak) const {
  float loudest = 0.0f;
  for (float v : samples_) loudest = std::max(loudest, std::abs(v));
  // The peak should not exceed 1, or samples leave the 16-bit range. With a loudest sample of 2.0
  // and a peak of 0.5, the scale is 8191.75. A silent signal gets 0 and avoids a division by zero.
  const float scale = loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
  engine::AudioClip clip;
  clip.name = std::move(name);
  clip.samples.reserve(samples_.size());
  for (float v : samples_) clip.samples.push_back(static_cast<int16_t>(std::lrint(v * scale)));
  return clip;
}

float SoundSynth::Pitch(int midiNote) {
  return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f);
}
