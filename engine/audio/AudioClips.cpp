/*
 * Stores clips by name and takes in a batch made in the background. Public calls go through
 * AddPending first, so the map is touched only by the calling thread.
 */
#include "engine/audio/AudioClips.h"

#include <system_error>
#include <utility>

namespace engine {

AudioClips& AudioClips::Shared() {
  static AudioClips clips;
  return clips;
}

AudioClips::~AudioClips() {
  // The thread writes to this object's members, so it must finish before they go.
  if (maker_.joinable()) maker_.join();
}

void AudioClips::AddLater(std::function<std::vector<AudioClip>()> make) {
  AddPending();
  make_ = std::move(make);
#ifndef GEARYARD_NO_THREADS
  try {
    maker_ = std::thread([this] { made_ = make_(); });
  } catch (const std::system_error&) {
    // No thread to be had: made at the first call that needs them, as without threads.
  }
#endif
}

void AudioClips::AddPending() {
  // Joining makes `made_` ready to read. If no thread was started, the maker runs here; with
  // nothing pending, both tests fail.
  if (maker_.joinable()) {
    maker_.join();
  } else if (make_) {
    made_ = make_();
  }
  make_ = nullptr;
  for (AudioClip& clip : made_) Insert(std::move(clip));
  made_.clear();
}

void AudioClips::Insert(AudioClip clip) {
  std::string name = clip.name;
  clips_[std::move(name)] = std::make_shared<const AudioClip>(std::move(clip));
}

void AudioClips::Add(AudioClip clip) {
  AddPending();
  Insert(std::move(clip));
}

ClipRef AudioClips::Find(std::string_view path) {
  AddPending();
  auto it = clips_.find(std::string(path));
  return it == clips_.end() ? nullptr : it->second;
}

void AudioClips::Clear() {
  AddPending();
  clips_.clear();
}

}  // namespace engine
