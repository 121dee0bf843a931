#include "bench/AllocCounter.h"

#include "app/FrameStats.h"

// The program's counting malloc (app/AllocationHooks.cpp, linked in here too) sees every heap
// allocation, operator new's and SDL's alike.
namespace bench {
uint64_t AllocationCount() {
  const int64_t count = ProcessAllocations();
  return count < 0 ? 0 : static_cast<uint64_t>(count);
}
}  // namespace bench
