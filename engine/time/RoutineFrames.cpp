#include <cstdlib>
#include <new>
#include <vector>

#include "engine/time/Routine.h"

namespace engine {

namespace {
// Frames are recycled by size class (64-byte steps up to 4 KiB); larger ones go to the heap.
constexpr size_t kStep = 64;
constexpr size_t kClasses = 64;

struct FreeList {
    std::vector<void*> blocks;
};

// Never destroyed: frames may be released during static destruction, and the
// recycled blocks stay reachable for leak checkers.
FreeList* Lists() {
    static FreeList* lists = [] {
        auto* l = new FreeList[kClasses];
        for (size_t i = 0; i < kClasses; ++i) l[i].blocks.reserve(64);  // the first releases allocate nothing
        return l;
    }();
    return lists;
}

// Made at start-up rather than at the first release, which may come in the middle of play.
[[maybe_unused]] const FreeList* const kWarmLists = Lists();

size_t ClassOf(size_t size) { return (size + kStep - 1) / kStep; }
}  // namespace

void* RoutineFrames::Allocate(size_t size) {
    const size_t c = ClassOf(size);
    if (c < kClasses) {
        FreeList& list = Lists()[c];
        if (!list.blocks.empty()) {
            void* p = list.blocks.back();
            list.blocks.pop_back();
            return p;
        }
        void* p = std::malloc(c * kStep);
        if (!p) throw std::bad_alloc();
        return p;
    }
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void RoutineFrames::Release(void* p, size_t size) {
    if (!p) return;
    const size_t c = ClassOf(size);
    if (c < kClasses) {
        FreeList& list = Lists()[c];
        if (list.blocks.capacity() == list.blocks.size()) list.blocks.reserve(list.blocks.size() * 2 + 64);
        list.blocks.push_back(p);
        return;
    }
    std::free(p);
}

}  // namespace engine
