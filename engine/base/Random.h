#pragma once
// The random source, injected so tests can fix every draw.
#include <cstdint>
#include <deque>
#include <random>

namespace engine {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // Uniform float in [minInclusive, maxInclusive].
  virtual float Range(float minInclusive, float maxInclusive) = 0;
};

class MersenneRandom : public RandomSource {
 public:
  explicit MersenneRandom(uint32_t seed = std::random_device{}()) : engine_(seed) {}
  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;

 private:
  std::mt19937 engine_;
};

// Hands out queued draws in order; when a queue runs dry it falls back to the lowest value.
class ScriptedRandom : public RandomSource {
 public:
  void PushInt(int v) { ints_.push_back(v); }
  void PushFloat(float v) { floats_.push_back(v); }
  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
};

}  // namespace engine

namespace engine {
// The random source the game draws from; a seeded Mersenne source unless one is set.
RandomSource& Random();
// Not owned; nullptr restores the default source.
void SetRandom(RandomSource* source);
}  // namespace engine
