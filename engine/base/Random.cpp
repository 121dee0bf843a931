/*
 * Draws numbers from a Mersenne engine or from queues filled beforehand, and keeps the pointer
 * that decides which source Random() returns. Without one set, callers share a single fallback. An
 * empty integer range gives its minimum in both sources.
 */
#include "engine/base/Random.h"

#include <algorithm>

namespace engine {

int MersenneRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes its upper end, hence the minus 1.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float MersenneRandom::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_);
}

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
  // Returns before the pop, so an empty range uses up no queued draw.
  if (ints_.empty() || maxExclusive <= minInclusive) return minInclusive;
  const int v = ints_.front();
  ints_.pop_front();
  // A queued 9 for Range(0, 5) comes out as 4.
  return std::clamp(v, minInclusive, maxExclusive - 1);
}

float ScriptedRandom::Range(float minInclusive, float maxInclusive) {
  if (floats_.empty()) return minInclusive;
  const float v = floats_.front();
  floats_.pop_front();
  return std::clamp(v, minInclusive, maxInclusive);
}

}  // namespace engine

namespace engine {
namespace {
RandomSource* g_random = nullptr;
}

RandomSource& Random() {
  static MersenneRandom fallback;
  return g_random ? *g_random : fallback;
}

void SetRandom(RandomSource* source) { g_random = source; }
}  // namespace engine
