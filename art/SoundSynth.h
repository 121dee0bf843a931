#pragma once
// A mono signal at the clip rate and the few voices the game's sounds are made of: wavetable
// tones with pitch glides and vibrato, filtered noise, and envelopes that start and end at
// zero so nothing clicks.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

struct SoundEnvelope {
  float attack = 0.005f;  // seconds from silence to full level
  float decay = 0.0f;     // time constant of the fall towards sustain; 0 holds full level
  float sustain = 1.0f;
  float release = 0.02f;  // seconds of fade to silence at the end of the note
};

// Single-cycle shapes, from pure to bright; each keeps its harmonics well under the
// Nyquist limit for the pitches it is used at.
enum class SoundWave { Sine, Soft, Square, Reed, Keys };

struct SoundTone {
  double start = 0.0;  // seconds
  double length = 0.1;
  float freq = 440.0f;
  float freqEnd = 0.0f;  // exponential glide over the note; 0 keeps the pitch
  float amp = 0.5f;
  SoundWave wave = SoundWave::Sine;
  SoundEnvelope env{};
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  // fraction of the pitch
};

enum class SoundFilter { Lowpass, Bandpass, Highpass };

struct SoundNoise {
  double start = 0.0;
  double length = 0.1;
  float amp = 0.5f;
  SoundFilter filter = SoundFilter::Bandpass;
  float cutoff = 1000.0f;
  float cutoffEnd = 0.0f;  // exponential sweep over the note; 0 keeps the cutoff
  float q = 0.7f;
  SoundEnvelope env{};
};

class SoundSynth {
 public:
  // A silent signal of the given length.
  explicit SoundSynth(double seconds);

  // Mixes a voice in; one running past the end is shortened and still fades out.
  void Add(const SoundTone& tone);
  void Add(const SoundNoise& noise);
  // `voice` at a MIDI pitch over the given span; `amp` scales the voice's level.
  void AddNote(const SoundTone& voice, double start, double length, int midi, float amp = 1.0f);

  size_t size() const { return samples_.size(); }
  // The signal scaled so its loudest sample is `peak` of full scale.
  engine::AudioClip ToClip(std::string name, float peak) const;

  // Frequency of a MIDI note number (69 = A4 = 440 Hz).
  static float Pitch(int midiNote);

 private:
  // Where a voice lands in the buffer, clipped to it; empty when it lies outside.
  struct Span {
    size_t first;
    size_t count;
  };
  Span Place(double start, double length) const;

  std::vector<float> samples_;
  uint32_t noise_ = 0x9E3779B9u;
};
