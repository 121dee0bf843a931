// Synthesising every game sound at start-up, music included (goal: well under 0.5 s).
#include "art/SoundBank.h"
#include "engine/audio/AudioClips.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PrepareGameSounds(benchmark::State& state) {
  for (auto _ : state) {
    PrepareGameSounds();
    benchmark::DoNotOptimize(engine::AudioClips::Shared().Find("Music/bgm2"));
  }
  engine::AudioClips::Shared().Clear();
}
BENCHMARK(BM_PrepareGameSounds)->Unit(benchmark::kMillisecond);

}  // namespace
