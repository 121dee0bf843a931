/*
 * Logs playback, stop and volume calls in order and keeps a list of voices per channel, without
 * producing any sound. Nothing ticks here: Start stamps each voice with the game time at which it
 * ends, and Sounding compares that stamp with Time::time when asked. IsPlaying therefore changes
 * as game time moves, with no call in between. Opening and closing a channel leave no trace in the
 * log.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/base/Time.h"

#include <algorithm>

namespace engine {

namespace {

const char* OpName(AudioOp op) {
  switch (op) {
    case AudioOp::Play:
      return "Play";
    case AudioOp::PlayOneShot:
      return "PlayOneShot";
    case AudioOp::Stop:
      return "Stop";
    case AudioOp::SetVolume:
      return "SetVolume";
  }
  return "?";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const AudioCall& call) {
  return out << OpName(call.op) << "(" << call.channel << ", \"" << call.clip << "\""
             << (call.loop ? ", loop" : "") << ")";
}

int NullAudioBackend::OpenChannel() {
  // Indexing creates the entry, with no voices and volume 1. Numbers only count up, so a closed
  // channel's number is not handed out again.
  channels_[nextChannel_];
  return nextChannel_++;
}

void NullAudioBackend::CloseChannel(int channel) { channels_.erase(channel); }

void NullAudioBackend::Play(int channel, const ClipRef& clip, bool loop) {
  // A null clip is logged too, under an empty name; it still silences the channel below, and Start
  // then adds no voice.
  calls_.push_back({AudioOp::Play, channel, clip ? clip->name : std::string(), loop});
  channels_[channel].voices.clear();
  Start(channel, clip, loop);
}

void NullAudioBackend::PlayOneShot(int channel, const ClipRef& clip) {
  calls_.push_back({AudioOp::PlayOneShot, channel, clip ? clip->name : std::string(), false});
  Start(channel, clip, false);
}

void NullAudioBackend::Start(int channel, const ClipRef& clip, bool loop) {
  if (!clip || clip->samples.empty()) return;
  std::vector<Voice>& voices = channels_[channel].voices;
  // Finished voices are dropped here so a long headless run does not pile them up.
  std::erase_if(voices, [](const Voice& v) { return !v.loop && v.endTime <= Time::time; });
  // A clip of 2 seconds started at time 10 ends at 12: it sounds at 11.9 and no longer at 12. For
  // a loop the end time is stored but ignored.
  voices.push_back({clip->name, Time::time + clip->seconds(), loop});
}

void NullAudioBackend::Stop(int channel) {
  calls_.push_back({AudioOp::Stop, channel, {}, false});
  channels_[channel].voices.clear();
}

bool NullAudioBackend::IsPlaying(int channel) const { return !Sounding(channel).empty(); }

void NullAudioBackend::SetVolume(int channel, float volume) {
  // The log entry has no room for the level; it is read back through volume().
  calls_.push_back({AudioOp::SetVolume, channel, {}, false});
  channels_[channel].volume = volume;
}

std::vector<std::string> NullAudioBackend::Sounding(int channel) const {
  std::vector<std::string> names;
  auto it = channels_.find(channel);
  if (it == channels_.end()) return names;
  for (const Voice& v : it->second.voices) {
    if (v.loop || Time::time < v.endTime) names.push_back(v.clip);
  }
  return names;
}

float NullAudioBackend::volume(int channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? 1.0f : it->second.volume;
}

}  // namespace engine
