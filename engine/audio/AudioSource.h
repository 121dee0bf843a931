#pragma once
// A component that plays sound on its own channel of the current audio backend: its clip
// (once or looping) and any number of overlapping one-shots. Hiding or disabling it silences it.
#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  // What Play() plays, and whether it repeats.
  ClipRef clip;
  bool loop = false;

  float volume() const { return volume_; }
  // 0 to 1; applies at once to what is sounding.
  void SetVolume(float volume);

  // Starts `clip` from its beginning, cutting everything this source plays. Without a clip
  // it only silences the source; a hidden or disabled source stays silent.
  void Play();
  // Plays `oneShot` once, over whatever this source already plays.
  void PlayOneShot(const ClipRef& oneShot);
  // Silences the clip and every one-shot.
  void Stop();
  // True while the clip or any one-shot still sounds.
  bool isPlaying() const;

  // Layout fields: "loop" (bool), "volume" (0 to 1).
  void LoadFields(const LayoutFields& fields) override;
  void OnDisable() override;

 private:
  // This source's channel on the current backend, opened on first use.
  int Channel();
  bool HasChannel() const;

  float volume_ = 1.0f;
  int channel_ = -1;
  uint64_t backendSerial_ = 0;
};

}  // namespace engine
