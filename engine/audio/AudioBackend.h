#pragma once
// Where sound goes: numbered channels, one per audio source, each playing a clip once or
// looping at its own volume, with one-shots able to overlap on the same channel.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace engine {

using ClipRef = std::shared_ptr<const AudioClip>;

class AudioBackend {
 public:
  AudioBackend();
  // A backend that is still the current one stops being it.
  virtual ~AudioBackend();
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  // A new silent channel at volume 1.
  virtual int OpenChannel() = 0;
  // Silences the channel and releases it.
  virtual void CloseChannel(int channel) = 0;
  // Replaces everything the channel plays with `clip`, once or looping.
  virtual void Play(int channel, const ClipRef& clip, bool loop) = 0;
  // Plays `clip` once on top of whatever the channel already plays.
  virtual void PlayOneShot(int channel, const ClipRef& clip) = 0;
  // Silences everything on the channel, one-shots included.
  virtual void Stop(int channel) = 0;
  // True while anything on the channel sounds.
  virtual bool IsPlaying(int channel) const = 0;
  // 0 (silent) to 1 (full); applies at once to what the channel plays.
  virtual void SetVolume(int channel, float volume) = 0;

  // Unique per backend ever made, so a channel id is never used on the wrong backend.
  uint64_t serial() const { return serial_; }

 private:
  uint64_t serial_;
};

// The backend every audio source plays on: a silent NullAudioBackend unless the app or a
// test sets another.
AudioBackend& Audio();
// Not owned; nullptr restores the silent default.
void SetAudio(AudioBackend* backend);

}  // namespace engine
