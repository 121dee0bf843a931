/*
 * Writes per-frame timings as CSV and gives access to the process's allocation count. The counter
 * lives elsewhere and is reached through a pointer.
 */
#include "app/FrameStats.h"

#include "engine/base/Log.h"

namespace {
// Constant-initialised, so a counter handed over during another file's static initialisation is
// not overwritten later.
std::atomic<const std::atomic<uint64_t>*> g_counter{nullptr};
}  // namespace

int64_t ProcessAllocations() {
  const std::atomic<uint64_t>* counter = g_counter.load(std::memory_order_acquire);
  return counter ? static_cast<int64_t>(counter->load(std::memory_order_relaxed)) : -1;
}

void CountAllocationsIn(const std::atomic<uint64_t>* counter) {
  g_counter.store(counter, std::memory_order_release);
}

FrameStats::~FrameStats() { Close(); }

bool FrameStats::Open(const std::string& path) {
  // Finishes an earlier file first; row numbers then restart at 0.
  Close();
  path_ = path;
  failed_ = false;
  frame_ = 0;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_ || std::fputs("frame,logic_ms,draw_ms,total_ms,allocations\n", file_) < 0) {
    engine::LogError("--frame-stats: cannot write " + path);
    if (file_) std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

void FrameStats::Record(double logicMs, double drawMs, double totalMs, int64_t allocations) {
  if (!file_ || failed_) return;
  // stdio's buffer is made once; a row costs no allocation after that.
  if (std::fprintf(file_, "%llu,%.3f,%.3f,%.3f,%lld\n", static_cast<unsigned long long>(frame_), logicMs,
                   drawMs, totalMs, static_cast<long long>(allocations)) < 0) {
    // Later rows are skipped, so the error is logged once and Close returns false.
    failed_ = true;
    engine::LogError("--frame-stats: cannot write " + path_);
  }
  ++frame_;
}

// fclose flushes the buffered rows, so a full disk may show only here. A repeated call returns the
// same verdict.
bool FrameStats::Close() {
  if (!file_) return !failed_;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed && !failed_) engine::LogError("--frame-stats: cannot write " + path_);
  failed_ = failed_ || !closed;
  return !failed_;
}
