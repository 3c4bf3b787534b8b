#pragma once

#include <cstdint>

namespace kelvan::bench {

// Counts the heap allocations of the benchmark binary, which replaces the global operator new.
class AllocationCounter {
  public:
    // Allocations since the program started.
    static std::uint64_t Count();
};

}  // namespace kelvan::bench
