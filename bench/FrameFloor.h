#pragma once
// The floor a drawing benchmark is held against: clearing and presenting one empty frame of the
// same size, measured in the same run, and the per-frame drawing times of a run as p50 and p99.
#include "engine/render/Graphics.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

// Milliseconds to clear and present one frame offscreen at width x height (mean of many).
double ClearAndPresentMilliseconds(int width, int height);

// Drawing times, one per frame, kept without allocating while the benchmark runs.
class DrawTimes {
 public:
  DrawTimes() { times_.reserve(1 << 16); }
  void Add(const engine::Graphics& graphics) {
    if (times_.size() < times_.capacity()) times_.push_back(graphics.lastDrawMilliseconds());
  }
  // Counters "draw p50 ms", "draw p99 ms" and "x floor" (p50 over the floor measured now).
  void Report(benchmark::State& state, int width, int height);

 private:
  std::vector<double> times_;
};

}  // namespace bench
