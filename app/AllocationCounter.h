#pragma once
#include <cstdint>

/// The count of heap allocations made through operator new (every form) since the process
/// started. Linking app/AllocationCounter.cpp (the object library tarvelo_allocation_counter)
/// replaces the global operator new and delete with counting ones over malloc and free; the
/// runner's --stats and the benchmarks read the count around what they measure.
class AllocationCounter {
public:
    static uint64_t Count();
};
