#pragma once
// A small fixed sequence of "random" numbers, so generated props look scattered yet come out
// the same on every start.
#include <cstdint>

class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed) {}
  float Next(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }

 private:
  uint32_t state_;
};
