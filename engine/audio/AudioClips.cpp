#include "engine/audio/AudioClips.h"

#include <utility>

namespace engine {

AudioClips& AudioClips::Shared() {
  static AudioClips clips;
  return clips;
}

void AudioClips::Add(AudioClip clip) {
  std::string name = clip.name;
  clips_[std::move(name)] = std::make_shared<const AudioClip>(std::move(clip));
}

ClipRef AudioClips::Find(std::string_view path) const {
  auto it = clips_.find(std::string(path));
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace engine
