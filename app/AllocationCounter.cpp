/*
 * Replaces the global allocation functions with ones that count a request and pass it to malloc.
 * Counted serves the throwing and the nothrow forms; the deletes leave the count alone, so it only
 * grows and a caller measures by subtracting two readings.
 */
#include "app/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The counting allocator hands out malloc'd blocks, so its deletes free them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<uint64_t> gAllocations{0};

void* Counted(std::size_t size) noexcept {
    // Counted before malloc runs, so a failed request counts too. Relaxed is enough: the number
    // orders no other memory.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would read as out of memory.
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

uint64_t AllocationCounter::Count() { return gAllocations.load(std::memory_order_relaxed); }
