/*
 * Turns a run's frame times into benchmark counters and sets them against the cost of an empty
 * frame. Report sorts the collected times in place and picks p50 and p99 from them. It then times
 * clearing and presenting on a new offscreen renderer and divides p50 by that mean.
 */
#include "bench/FrameFloor.h"

#include "engine/platform/Renderer.h"

#include <algorithm>
#include <chrono>

namespace bench {

double ClearAndPresentMilliseconds(int width, int height) {
  auto renderer = engine::Renderer::CreateOffscreen(width, height);
  if (!renderer) return 0;
  constexpr int kFrames = 200;
  for (int i = 0; i < 10; ++i) {
    renderer->Clear({0, 0, 0, 1});
    renderer->Present();
  }
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) {
    renderer->Clear({0.1f, 0.2f, 0.3f, 1});
    renderer->Present();
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
         kFrames;
}

void DrawTimes::Report(benchmark::State& state, int width, int height) {
  if (times_.empty()) return;
  std::sort(times_.begin(), times_.end());
  // With 200 times, share 0.99 picks index 198; the cap keeps a share of 1 inside the list.
  const auto at = [this](double share) {
    return times_[std::min(times_.size() - 1,
                           static_cast<size_t>(share * static_cast<double>(times_.size())))];
  };
  const double floor = ClearAndPresentMilliseconds(width, height);
  state.counters["draw p50 ms"] = at(0.5);
  state.counters["draw p99 ms"] = at(0.99);
  state.counters["floor ms"] = floor;
  state.counters["x floor"] = floor > 0 ? at(0.5) / floor : 0;
}

}  // namespace bench
