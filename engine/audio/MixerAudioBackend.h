#pragma once
// Sound through SDL_mixer: each channel of ours owns the mixer voices it started, so a
// source's one-shots overlap and its Stop silences them all.
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

class MixerAudioBackend : public AudioBackend {
 public:
  // SDL_mixer's shared library as the system names it (the browser links it in instead).
  static constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";
  // The sound device at 44100 Hz through `library`, or a NullAudioBackend (and one warning)
  // when it or the device does not open.
  static std::unique_ptr<AudioBackend> Open(const std::string& library = kLibrary);
  ~MixerAudioBackend() override;

  int OpenChannel() override;
  void CloseChannel(int channel) override;
  void Play(int channel, const ClipRef& clip, bool loop) override;
  void PlayOneShot(int channel, const ClipRef& clip) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  void SetVolume(int channel, float volume) override;

 private:
  struct Impl;
  explicit MixerAudioBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
