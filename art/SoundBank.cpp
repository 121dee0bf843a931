/*
 * Builds the game's sound effects and two music loops from tones and noise in code, without
 * reading any recordings. A short effect layers its parts on a SoundSynth, timed in seconds, and
 * turns the result into a named clip with ToClip. The two tunes go through a SoundScore instead,
 * which places notes and drums by beat, and their clip comes from the synth that the score holds.
 * MakeGameSounds runs the makers in table order, and PrepareGameSounds moves the finished clips
 * into the shared AudioClips. The makers share no state, so one can be changed without affecting
 * the others.
 */
#include "art/SoundBank.h"

#include "art/SoundScore.h"
#include "art/SoundSynth.h"
#include "engine/audio/AudioClips.h"

#include <string>

namespace {

using engine::AudioClip;
using Env = SoundEnvelope;

// A struck sound: quick attack, falls away with time constant `decay`.
Env Struck(float decay, float release = 0.03f) {
  // Sustain is zero, so the sound dies away by itself and a longer tone adds only more of its
  // faint tail. Designated initialisers must follow the order in which the fields are declared,
  // here and in the tones below.
  return {.attack = 0.002f, .decay = decay, .sustain = 0.0f, .release = release};
}

// A soft bell: a few inharmonic partials, the higher ones dying first.
void Bell(SoundSynth& s, double at, float freq, float amp, double length) {
  // The three tables are read with the same index, one column per partial. 2.76 and 5.4 are not
  // whole multiples of the base, which gives the metallic ring; a base of 1975.5 puts the top
  // partial near 10668 Hz.
  static constexpr float kRatios[] = {1.0f, 2.0f, 2.76f, 5.4f};
  static constexpr float kLevels[] = {1.0f, 0.45f, 0.3f, 0.12f};
  static constexpr float kDecays[] = {0.32f, 0.22f, 0.14f, 0.06f};
  for (int p = 0; p < 4; ++p) {
    // All partials get the same length; the shorter decay is what makes the high ones fade first.
    s.Add(SoundTone{.start = at,
                    .length = length,
                    .freq = freq * kRatios[p],
                    .amp = amp * kLevels[p],
                    .env = Struck(kDecays[p], 0.08f)});
  }
}

// Bright pings climbing a major arpeggio, for sparkles.
void Sparkle(SoundSynth& s, double at, int fromMidi, float amp) {
  // Semitones above fromMidi: a major triad, its octave, then the next third and fifth. From 84
  // the pings climb to 103.
  static constexpr int kSteps[] = {0, 4, 7, 12, 16, 19};
  for (int i = 0; i < 6; ++i) {
    const float f = SoundSynth::Pitch(fromMidi + kSteps[i]);
    // Pings start 0.045 s apart but last 0.22 s, so they overlap into a shimmer. The last starts
    // at 0.225 s and ends 0.445 s after `at`, which the caller's synth length has to cover.
    const double t = at + 0.045 * i;
    s.Add(SoundTone{.start = t, .length = 0.22, .freq = f, .amp = amp, .env = Struck(0.05f)});
    // A quieter octave above, with half the decay, brightens only the start of each ping.
    s.Add(SoundTone{.start = t, .length = 0.12, .freq = 2.0f * f, .amp = amp * 0.3f, .env = Struck(0.025f)});
  }
}

AudioClip ButtonClick() {
  SoundSynth s(0.08);
  // The fall in pitch over a few hundredths of a second makes this a tap and not a beep; the next
  // tone does the same from an octave higher, quieter and shorter.
  s.Add(SoundTone{
      .length = 0.06, .freq = 1500.0f, .freqEnd = 900.0f, .amp = 0.7f, .env = Struck(0.012f, 0.01f)});
  s.Add(SoundTone{
      .length = 0.03, .freq = 3000.0f, .freqEnd = 2200.0f, .amp = 0.2f, .env = Struck(0.006f, 0.01f)});
  s.Add(
      SoundNoise{.length = 0.015, .amp = 0.2f, .cutoff = 4000.0f, .q = 1.0f, .env = Struck(0.004f, 0.005f)});
  return s.ToClip("Music/ButtonClick", 0.45f);
}

AudioClip BuyCar() {
  SoundSynth s(0.95);
  // The drawer's "cha-" then the bell's "-ching".
  for (double at : {0.0, 0.05}) {
    // Each burst lasts 0.05 s and the second starts as the first ends, so it is the sharp decay
    // that separates them to the ear.
    s.Add(SoundNoise{.start = at,
                     .length = 0.05,
                     .amp = 0.45f,
                     .cutoff = 3200.0f,
                     .q = 1.2f,
                     .env = Struck(0.012f, 0.015f)});
  }
  // Both bells start at 0.07 s, inside the second burst, so the rattle runs into the ring. They
  // lie about a fourth apart, and the longer one ends at 0.92 s of the 0.95 s.
  Bell(s, 0.07, 1975.5f, 0.5f, 0.85);
  Bell(s, 0.07, 2637.0f, 0.25f, 0.7);
  return s.ToClip("Music/BuyCar", 0.8f);
}

AudioClip Merge() {
  SoundSynth s(1.0);
  // The slow attack builds for 0.35 s, so noise and tone swell together while both sweep upwards.
  const Env swell{.attack = 0.35f, .release = 0.25f};
  s.Add(SoundNoise{
      .length = 0.6, .amp = 0.7f, .cutoff = 400.0f, .cutoffEnd = 4500.0f, .q = 1.5f, .env = swell});
  s.Add(SoundTone{.length = 0.55, .freq = 300.0f, .freqEnd = 1200.0f, .amp = 0.15f, .env = swell});
  // Starts while the sweep is still fading, so there is no gap before the sparkle. It ends at
  // 0.895 s, inside the one-second clip.
  Sparkle(s, 0.45, 84, 0.25f);
  return s.ToClip("Music/Merge", 0.8f);
}

AudioClip NewCar() {
  SoundSynth s(1.45);
  // A pattern for the notes below: it sets the timbre, while each AddNote call gives the start,
  // length and pitch.
  const SoundTone brass{.amp = 0.4f,
                        .wave = SoundWave::Reed,
                        .env = {.attack = 0.02f, .decay = 0.2f, .sustain = 0.7f, .release = 0.06f},
                        .vibratoHz = 5.5f,
                        .vibratoDepth = 0.003f};
  // C, E and G are 0.11 s long and start 0.13 s apart, which leaves a 0.02 s gap so that they
  // sound tongued. The high C then holds from 0.39 to 1.39 s.
  s.AddNote(brass, 0.00, 0.11, 72);
  s.AddNote(brass, 0.13, 0.11, 76);
  s.AddNote(brass, 0.26, 0.11, 79);
  s.AddNote(brass, 0.39, 1.0, 84);
  // Repeats the three climbing notes under the held C as a full chord, with a lower level so the
  // top note still leads.
  for (int midi : {72, 76, 79}) s.AddNote(brass, 0.39, 1.0, midi, 0.45f);
  s.Add(SoundTone{
      .start = 0.39, .length = 0.6, .freq = SoundSynth::Pitch(48), .amp = 0.5f, .env = Struck(0.25f)});
  return s.ToClip("Music/newcar", 0.8f);
}

AudioClip Brake() {
  SoundSynth s(0.9);
  const Env squeal{.attack = 0.04f, .release = 0.25f};
  // The fast 23 Hz wobble makes the falling tone chatter like a tyre instead of whistling.
  s.Add(SoundTone{.length = 0.85,
                  .freq = 1900.0f,
                  .freqEnd = 1450.0f,
                  .amp = 0.3f,
                  .wave = SoundWave::Soft,
                  .env = squeal,
                  .vibratoHz = 23.0f,
                  .vibratoDepth = 0.02f});
  // This noise band falls along with the tone and shares its envelope and length, so the two are
  // heard as one squeal. Change their timing together.
  s.Add(SoundNoise{
      .length = 0.85, .amp = 0.6f, .cutoff = 2300.0f, .cutoffEnd = 1600.0f, .q = 5.0f, .env = squeal});
  s.Add(SoundNoise{
      .length = 0.85, .amp = 0.12f, .filter = SoundFilter::Highpass, .cutoff = 3500.0f, .env = squeal});
  return s.ToClip("Music/shache", 0.7f);
}

AudioClip Power() {
  SoundSynth s(0.8);
  const Env rise{.attack = 0.02f, .release = 0.15f};
  // Climbs from 220 to 1760 Hz, three octaves. The next tone also rises eightfold in the same 0.7
  // s from twice the pitch, so it starts and ends an octave above.
  s.Add(SoundTone{.length = 0.7,
                  .freq = 220.0f,
                  .freqEnd = 1760.0f,
                  .amp = 0.35f,
                  .wave = SoundWave::Square,
                  .env = rise,
                  .vibratoHz = 12.0f,
                  .vibratoDepth = 0.03f});
  s.Add(SoundTone{.length = 0.7, .freq = 440.0f, .freqEnd = 3520.0f, .amp = 0.15f, .env = rise});
  // Its attack is far slower than that of the tones, so the hiss comes in behind them and adds to
  // the build-up.
  s.Add(SoundNoise{.length = 0.7,
                   .amp = 0.15f,
                   .cutoff = 1000.0f,
                   .cutoffEnd = 6000.0f,
                   .q = 2.0f,
                   .env = {.attack = 0.3f, .release = 0.15f}});
  return s.ToClip("Music/power", 0.8f);
}

AudioClip Burst() {
  SoundSynth s(1.3);
  s.Add(SoundTone{.length = 1.2, .freq = 110.0f, .freqEnd = 35.0f, .amp = 1.0f, .env = Struck(0.35f, 0.2f)});
  // The cutoff drops from 3000 to 200 Hz as the noise fades, so the blast begins bright and ends
  // as a rumble.
  s.Add(SoundNoise{.length = 1.2,
                   .amp = 0.8f,
                   .filter = SoundFilter::Lowpass,
                   .cutoff = 3000.0f,
                   .cutoffEnd = 200.0f,
                   .env = Struck(0.3f, 0.2f)});
  // A short extra burst that gives the onset its crack.
  s.Add(SoundNoise{.length = 0.15, .amp = 0.5f, .cutoff = 800.0f, .env = Struck(0.03f)});
  return s.ToClip("Music/dazhao", 0.9f);
}

AudioClip Diamond() {
  SoundSynth s(0.5);
  // The first note ends at 0.08 s, exactly where the second begins a fourth higher; move both
  // times together.
  s.Add(SoundTone{.length = 0.08, .freq = SoundSynth::Pitch(83), .amp = 0.3f, .wave = SoundWave::Soft});
  s.Add(SoundTone{.start = 0.08,
                  .length = 0.38,
                  .freq = SoundSynth::Pitch(88),
                  .amp = 0.35f,
                  .wave = SoundWave::Soft,
                  .env = Struck(0.12f, 0.05f)});
  // Bubbles: short upward chirps.
  const double starts[] = {0.0, 0.07, 0.15, 0.24};
  // Paired by index with the start times, so both tables and the loop count must change together.
  // Each chirp rises to 2.4 times its base, the first from 500 to 1200 Hz.
  const float bases[] = {500.0f, 650.0f, 800.0f, 950.0f};
  for (int i = 0; i < 4; ++i) {
    s.Add(SoundTone{.start = starts[i],
                    .length = 0.05,
                    .freq = bases[i],
                    .freqEnd = bases[i] * 2.4f,
                    .amp = 0.3f,
                    .env = {.attack = 0.003f, .decay = 0.015f, .sustain = 0.0f, .release = 0.01f}});
  }
  return s.ToClip("Music/goldpaopao", 0.75f);
}

AudioClip Crash() {
  SoundSynth s(0.5);
  // The low thump carries the weight of the hit; the noise and tones after it add crunch and
  // metal.
  s.Add(SoundTone{.length = 0.35, .freq = 95.0f, .freqEnd = 40.0f, .amp = 1.0f, .env = Struck(0.09f, 0.08f)});
  s.Add(SoundNoise{.length = 0.3,
                   .amp = 0.7f,
                   .filter = SoundFilter::Lowpass,
                   .cutoff = 1500.0f,
                   .cutoffEnd = 300.0f,
                   .q = 0.8f,
                   .env = Struck(0.07f, 0.08f)});
  s.Add(SoundNoise{
      .start = 0.01, .length = 0.12, .amp = 0.3f, .cutoff = 2500.0f, .q = 1.0f, .env = Struck(0.03f)});
  // These pitches are not in simple ratios to one another, so they clang like struck metal and do
  // not form a chord.
  for (float f : {523.0f, 811.0f, 1190.0f}) {
    s.Add(SoundTone{.start = 0.005, .length = 0.25, .freq = f, .amp = 0.12f, .env = Struck(0.08f)});
  }
  return s.ToClip("Music/zhuang", 0.85f);
}

AudioClip Horn() {
  SoundSynth s(0.5);
  // Two honks, each a major third as real dual-tone horns are.
  const double honks[][2] = {{0.0, 0.16}, {0.22, 0.28}};
  // Each row is a start and a length in seconds. The second honk ends at 0.22 + 0.28 = 0.5 s, the
  // full length given to the synth, so a longer honk needs a longer synth.
  for (const auto& h : honks) {
    for (float f : {415.3f, 523.3f}) {
      s.Add(SoundTone{.start = h[0],
                      .length = h[1],
                      .freq = f,
                      .amp = 0.4f,
                      .wave = SoundWave::Reed,
                      .env = {.attack = 0.015f, .release = 0.04f}});
    }
  }
  return s.ToClip("Music/mingdi1", 0.6f);
}

AudioClip Win() {
  SoundSynth s(1.8);
  const SoundTone lead{.amp = 0.4f,
                       .wave = SoundWave::Square,
                       .env = {.attack = 0.006f, .decay = 0.25f, .sustain = 0.6f, .release = 0.05f}};
  struct Step {
    double at;
    double length;
    int midi;
  };
  // Each of the first three notes overlaps the next by 0.01 s, which joins them smoothly. The last
  // one, a G, ends at 0.72 s, just as the final chord enters.
  const Step run[] = {{0.0, 0.12, 72}, {0.11, 0.12, 76}, {0.22, 0.12, 79}, {0.33, 0.25, 84}, {0.6, 0.12, 79}};
  for (const Step& n : run) s.AddNote(lead, n.at, n.length, n.midi);
  s.AddNote(lead, 0.72, 0.95, 84);
  for (int midi : {76, 79, 88}) s.AddNote(lead, 0.72, 0.95, midi, 0.4f);
  const SoundTone bass{.amp = 0.45f, .wave = SoundWave::Soft, .env = Struck(0.3f, 0.08f)};
  // The bass goes C, G, C, landing on the home note together with the final chord.
  s.AddNote(bass, 0.0, 0.3, 48);
  s.AddNote(bass, 0.33, 0.3, 43);
  s.AddNote(bass, 0.72, 0.95, 48);
  // Sparkles over the held chord and is over by 1.445 s, before the chord ends at 1.67 s.
  Sparkle(s, 1.0, 96, 0.12f);
  return s.ToClip("Music/win", 0.8f);
}

// Cheerful garage tune in C major: bouncy bass, off-beat chord stabs, a singing lead.
AudioClip GarageMusic() {
  constexpr int kBars = 12;
  // The length is in beats, four to a bar: 48 here. The lead, the chords and the drum loop all
  // have to fill exactly this span for the tune to loop evenly.
  SoundScore score(126.0, kBars * 4);
  const SoundTone lead{.amp = 0.28f,
                       .wave = SoundWave::Square,
                       .env = {.attack = 0.008f, .decay = 0.3f, .sustain = 0.55f, .release = 0.05f},
                       .vibratoHz = 5.0f,
                       .vibratoDepth = 0.003f};
  // Each item is a note and its length in beats, with "-" for a rest. Each row of text is one bar
  // and must add up to 4; the first is 0.5 + 0.5 + 1 + 0.5 + 0.5 + 1.
  score.Line(lead, 0,
             "E5:0.5 G5:0.5 C6:1 B5:0.5 A5:0.5 G5:1 "
             "A5:0.5 G5:0.5 E5:1 C5:1 E5:1 "
             "F5:0.5 A5:0.5 C6:1 A5:0.5 F5:0.5 A5:1 "
             "G5:1.5 F5:0.5 E5:0.5 D5:0.5 B4:1 "
             "E5:0.5 G5:0.5 C6:1 D6:0.5 C6:0.5 G5:1 "
             "A5:0.5 C6:0.5 E6:1 D6:0.5 C6:0.5 A5:1 "
             "F5:0.5 E5:0.5 D5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 "
             "D5:0.5 E5:0.5 F5:0.5 G5:0.5 B5:1.5 -:0.5 "
             "A5:1 C6:0.5 A5:0.5 G5:1 F5:1 "
             "G5:1 B5:0.5 G5:0.5 F5:1 D5:1 "
             "E5:0.5 G5:0.5 B5:1 A5:0.5 C6:0.5 E6:1 "
             "D6:1 C6:0.5 A5:0.5 B5:1 -:1");
  // Chords, two beats each: root note (bass octave) and three notes for the stabs.
  struct Chord {
    int root;
    int notes[3];
  };
  const Chord C{48, {64, 67, 72}}, Am{45, {64, 69, 72}}, F{41, {65, 69, 72}}, G{43, {62, 67, 71}},
      Dm{50, {62, 65, 69}}, Em{40, {64, 67, 71}};
  // One chord per half bar. Most bars hold a single chord, but the last two change every two
  // beats, and the closing G pulls back to the opening C. With too few entries the rest would be
  // zero-filled and play note 0.
  const Chord halves[kBars * 2] = {C,  C,  Am, Am, F, F, G, G, C,  C,  Am, Am,
                                   Dm, Dm, G,  G,  F, F, G, G, Em, Am, Dm, G};
  const SoundTone bass{.amp = 0.5f,
                       .wave = SoundWave::Soft,
                       .env = {.attack = 0.006f, .decay = 0.25f, .sustain = 0.5f, .release = 0.04f}};
  const SoundTone keys{.amp = 0.12f, .wave = SoundWave::Keys, .env = Struck(0.12f, 0.04f)};
  for (int h = 0; h < kBars * 2; ++h) {
    const Chord& c = halves[h];
    const double beat = 2.0 * h;
    // Bass plays root, fifth and octave. For h = 3, an Am, that is 45 at beat 6, 52 at beat 7 and
    // 57 at beat 7.5. Adding 7 suits these major and minor chords; a diminished one would clash.
    score.Note(bass, beat, 1.0, c.root);
    score.Note(bass, beat + 1.0, 0.5, c.root + 7, 0.8f);
    score.Note(bass, beat + 1.5, 0.5, c.root + 12, 0.7f);
    for (double off : {0.5, 1.5}) {
      for (int n : c.notes) score.Note(keys, beat + off, 0.3, n);
    }
  }
  for (int b = 0; b < kBars * 4; ++b) {
    if (b % 2 == 0) score.Kick(b, 0.6f);
    // An extra, softer kick halfway through the third beat of each bar gives the bounce.
    if (b % 4 == 2) score.Kick(b + 0.5, 0.4f);
    if (b % 2 == 1) score.Snare(b, 0.6f);
    score.Hat(b, 0.5f);
    // The off-beat hat is louder than the one on the beat, in step with the chord stabs.
    score.Hat(b + 0.5, 0.8f);
  }
  return score.synth().ToClip("Music/bgm1", 0.7f);
}

// Driving race tune in A minor: pumping eighth-note bass, sixteenth arpeggios, four on the
// floor, and a lead that climbs to the dominant for tension.
AudioClip RaceMusic() {
  constexpr int kBars = 16;
  SoundScore score(150.0, kBars * 4);
  const SoundTone lead{.amp = 0.26f,
                       .wave = SoundWave::Reed,
                       .env = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.6f, .release = 0.04f},
                       .vibratoHz = 6.0f,
                       .vibratoDepth = 0.004f};
  // Sixteen rows of one bar, each adding up to 4 beats. The last ends on a one-beat rest, which
  // leaves room for the snare roll.
  score.Line(lead, 0,
             "E5:0.5 E5:0.5 -:0.5 E5:0.5 D5:0.5 E5:0.5 -:0.5 A4:0.5 "
             "C5:1 B4:1 A4:1 -:1 "
             "F5:0.5 F5:0.5 -:0.5 F5:0.5 E5:0.5 F5:0.5 -:0.5 C5:0.5 "
             "A5:1 G5:1 F5:1 -:1 "
             "G5:0.5 G5:0.5 -:0.5 G5:0.5 F5:0.5 G5:0.5 -:0.5 D5:0.5 "
             "B5:1 A5:1 G5:1 -:1 "
             "G#5:0.5 G#5:0.5 -:0.5 B5:0.5 A5:0.5 G#5:0.5 -:0.5 E5:0.5 "
             "B5:1.5 G#5:0.5 E5:1 -:1 "
             "A5:0.5 C6:0.5 B5:0.5 A5:0.5 E5:1 A5:1 "
             "G5:0.5 A5:0.5 G5:0.5 E5:0.5 C5:1 -:1 "
             "F5:0.5 A5:0.5 G5:0.5 F5:0.5 C6:1 A5:1 "
             "G5:0.5 A5:0.5 G5:0.5 F5:0.5 E5:1 -:1 "
             "D5:0.5 F5:0.5 A5:0.5 D6:0.5 C6:0.5 A5:0.5 F5:1 "
             "E5:0.5 F5:0.5 A5:0.5 C6:0.5 D6:1 -:1 "
             "E6:0.5 D6:0.5 B5:0.5 G#5:0.5 E5:0.5 G#5:0.5 B5:1 "
             "D6:1 B5:1 G#5:1 -:1");
  struct Chord {
    int root;
    int notes[4];  // arpeggio, low to high
  };
  const Chord Am{45, {57, 60, 64, 69}}, F{41, {57, 60, 65, 69}}, G{43, {55, 59, 62, 67}},
      E{40, {56, 59, 64, 68}}, Dm{38, {57, 62, 65, 69}};
  const Chord bars[kBars] = {Am, Am, F, F, G, G, E, E, Am, Am, F, F, Dm, Dm, E, E};
  const SoundTone bass{.amp = 0.5f, .wave = SoundWave::Reed, .env = Struck(0.12f, 0.03f)};
  const SoundTone arp{.amp = 0.1f, .wave = SoundWave::Square, .env = Struck(0.07f, 0.02f)};
  // Indexes into the chord's notes, up and partly back down, so values must stay within 0 to 3.
  // The eight steps are played twice a bar; for Am they give 57, 60, 64, 69, 64, 60, 64, 69.
  static constexpr int kArpOrder[] = {0, 1, 2, 3, 2, 1, 2, 3};
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = bars[bar];
    for (int e = 0; e < 8; ++e) {
      const double beat = bar * 4 + e * 0.5;
      // Eighths on the beat are louder than those between, which gives the pumping feel. The
      // seventh jumps up an octave: in the third bar, an F, note 53 sounds at beat 11 instead of
      // 41.
      score.Note(bass, beat, 0.5, e == 6 ? c.root + 12 : c.root, e % 2 == 0 ? 1.0f : 0.75f);
    }
    for (int s = 0; s < 16; ++s) score.Note(arp, bar * 4 + s * 0.25, 0.25, c.notes[kArpOrder[s % 8]]);
  }
  for (int b = 0; b < kBars * 4; ++b) {
    score.Kick(b, 0.7f);
    if (b % 2 == 1) score.Snare(b, 0.7f);
    score.Hat(b + 0.5, 0.9f);
    score.Hat(b + 0.25, 0.35f);
    score.Hat(b + 0.75, 0.35f);
  }
  // A snare roll into the loop's return.
  for (double roll : {63.25, 63.5}) score.Snare(roll, 0.45f);
  return score.synth().ToClip("Music/bgm2", 0.7f);
}

}  // namespace

// Synthesises every clip anew on each call, so the work is best done once. A new sound needs a
// maker without parameters and an entry in the table.
std::vector<AudioClip> MakeGameSounds() {
  using Maker = AudioClip (*)();
  static constexpr Maker kMakers[] = {ButtonClick, BuyCar, Merge, NewCar, Brake,       Power,    Burst,
                                      Diamond,     Crash,  Horn,  Win,    GarageMusic, RaceMusic};
  std::vector<AudioClip> clips;
  for (Maker make : kMakers) clips.push_back(make());
  return clips;
}

void PrepareGameSounds() {
  engine::AudioClips& clips = engine::AudioClips::Shared();
  // The temporary vector lives until the loop ends, so its clips can be moved out one by one
  // without copying their samples.
  for (AudioClip& clip : MakeGameSounds()) clips.Add(std::move(clip));
}
