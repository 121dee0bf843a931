#pragma once
// The sounds the game can play, found by resource path ("Music/Merge"). Clips are shared and
// immutable, so a channel still playing one keeps it alive even if it is replaced.
#include "engine/audio/AudioBackend.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class AudioClips {
 public:
  // The process's clips, filled at start-up.
  static AudioClips& Shared();

  // Adds the clip under its name, replacing one of the same name.
  void Add(AudioClip clip);
  // nullptr when no clip has that path.
  ClipRef Find(std::string_view path) const;
  void Clear() { clips_.clear(); }

 private:
  std::unordered_map<std::string, ClipRef> clips_;
};

}  // namespace engine
