#pragma once
// Counts heap allocations of the whole process (malloc and its kin: operator new's, SDL's, the
// C library's), so benchmarks can report allocations per iteration.
#include <cstdint>

namespace bench {

uint64_t AllocationCount();

// Allocations made between construction and Count().
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  uint64_t Count() const { return AllocationCount() - start_; }

 private:
  uint64_t start_;
};

}  // namespace bench
