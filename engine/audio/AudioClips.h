#pragma once
// The sounds the game can play, found by resource path ("Music/Merge"). Clips are shared and
// immutable, so a channel still playing one keeps it alive even if it is replaced.
#include "engine/audio/AudioBackend.h"

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClips {
 public:
  // The process's clips, filled at start-up.
  static AudioClips& Shared();
  ~AudioClips();

  // Starts making clips off the start-up's path: on a thread of its own, or, where there are no
  // threads, at the first call that needs them. Every other call waits for them first.
  void AddLater(std::function<std::vector<AudioClip>()> make);
  // Adds the clip under its name, replacing one of the same name.
  void Add(AudioClip clip);
  // nullptr when no clip has that path.
  ClipRef Find(std::string_view path);
  void Clear();

 private:
  void AddPending();
  void Insert(AudioClip clip);

  std::unordered_map<std::string, ClipRef> clips_;
  std::function<std::vector<AudioClip>()> make_;
  std::vector<AudioClip> made_;
  std::thread maker_;
};

}  // namespace engine
