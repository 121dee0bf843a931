#include "art/ArtWorkers.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

int ArtThreads() {
#ifdef GEARYARD_NO_THREADS
  return 1;  // the browser build has no threads
#else
  // Past this the time gained is small and each thread holds its own pictures and allocator
  // arena while drawing, which adds to the start's peak memory.
  constexpr int kMaxThreads = 4;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, kMaxThreads);
#endif
}

std::vector<engine::Image> DrawSprites(std::span<const SpriteJob> jobs, int threads) {
  std::vector<engine::Image> images(jobs.size());
  std::atomic<size_t> next{0};
  // Each worker takes the next undrawn job; every image has its own slot, so none is shared.
  auto work = [&] {
    for (size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1)) images[i] = jobs[i].draw();
  };
  const int count = std::min(threads > 0 ? threads : ArtThreads(), static_cast<int>(jobs.size()));
  std::vector<std::thread> helpers;
  for (int i = 1; i < count; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the threads started so far, and this one, draw the rest
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
#ifdef __GLIBC__
  // The helpers' allocator arenas keep what their drawing freed; handing it back now keeps it
  // from adding to the pages and textures made next.
  if (!helpers.empty()) malloc_trim(0);
#endif
  return images;
}
