#pragma once
// A sound in memory: mono 16-bit samples at a fixed rate; clips are synthesised at start-up.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  static constexpr int kSampleRate = 44100;
  std::string name;  // resource path, e.g. "Music/Merge"
  std::vector<int16_t> samples;
  float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

}  // namespace engine
