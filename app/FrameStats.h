#pragma once
// --frame-stats: one CSV row per frame with its logic, drawing and total time and the heap
// allocations the process made meanwhile, so a scripted run shows its p50/p90/p99.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

// The process's heap allocations so far (malloc and its kin, so SDL's and operator new's
// too), where the program counts them; -1 where it does not (a sanitizer build owns malloc).
int64_t ProcessAllocations();
// Where the program's malloc hooks count; set once at start-up.
void CountAllocationsIn(const std::atomic<uint64_t>* counter);

class FrameStats {
 public:
  FrameStats() = default;
  ~FrameStats();
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  // false (logged) when the file cannot be written.
  bool Open(const std::string& path);
  bool open() const { return file_ != nullptr; }
  // Allocations -1: not counted.
  void Record(double logicMs, double drawMs, double totalMs, int64_t allocations);
  // false (logged) when a row could not be written.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  uint64_t frame_ = 0;
  bool failed_ = false;
};
