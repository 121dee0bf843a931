#pragma once
// A silent backend for tests and headless runs: records every call and models what sounds,
// a one-shot until its clip's length of game time has passed, a loop until it is stopped.
#include "engine/audio/AudioBackend.h"

#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class AudioOp { Play, PlayOneShot, Stop, SetVolume };

struct AudioCall {
  AudioOp op;
  int channel;
  std::string clip;  // empty for Stop and SetVolume
  bool loop = false;
  bool operator==(const AudioCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const AudioCall& call);

class NullAudioBackend : public AudioBackend {
 public:
  int OpenChannel() override;
  void CloseChannel(int channel) override;
  void Play(int channel, const ClipRef& clip, bool loop) override;
  void PlayOneShot(int channel, const ClipRef& clip) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  void SetVolume(int channel, float volume) override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Names of the clips sounding on the channel now, oldest first.
  std::vector<std::string> Sounding(int channel) const;
  // 1 for a channel never set.
  float volume(int channel) const;

 private:
  struct Voice {
    std::string clip;
    double endTime;
    bool loop;
  };
  struct Channel {
    std::vector<Voice> voices;
    float volume = 1.0f;
  };
  void Start(int channel, const ClipRef& clip, bool loop);

  std::unordered_map<int, Channel> channels_;
  std::vector<AudioCall> calls_;
  int nextChannel_ = 0;
};

}  // namespace engine
