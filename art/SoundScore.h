#pragma once
// Music written on a beat grid: notes in a plain text form ("E5:0.5 -:1 G#4:2", name and
// octave, then length in beats; "-" rests) and a small drum kit, mixed into a SoundSynth.
// Every note ends inside its own length, so a track that fills its bars loops without a seam.
#include "art/SoundSynth.h"

#include <string_view>
#include <vector>

class SoundScore {
 public:
  // A score of `beats` beats at `bpm`; the signal is exactly that long.
  SoundScore(double bpm, int beats);

  // Plays the notes one after another from `beat`; each sounds for `gate` of its length.
  void Line(const SoundTone& voice, double beat, std::string_view notes, double gate = 0.95);
  // One note of `voice` at a MIDI pitch; `amp` scales the voice's level.
  void Note(const SoundTone& voice, double beat, double beats, int midi, float amp = 1.0f);
  void Kick(double beat, float amp = 1.0f);
  void Snare(double beat, float amp = 1.0f);
  void Hat(double beat, float amp = 1.0f);

  SoundSynth& synth() { return synth_; }
  double Seconds(double beats) const { return beats * beatSeconds_; }

  // MIDI number of a note name such as "C4", "F#5" or "Bb3"; -1 for anything else.
  static int NoteNumber(std::string_view name);

 private:
  double beatSeconds_;
  SoundSynth synth_;
};
