/*
 * Counts down frames after a scene change, then calls the trim once.
 */
#include "app/MemoryTrim.h"

#include <malloc.h>

#include <utility>

MemoryTrim::MemoryTrim(std::function<void()> trim) : trim_(std::move(trim)) {}

void MemoryTrim::AfterFrame(const void* scene) {
    if (!seen_ || scene != scene_) {
        seen_ = true;
        scene_ = scene;
        countdown_ = kSettleFrames;
    }
    // Below zero the trim is done. From 3, the switching call and two more return; the next one
    // trims.
    if (countdown_ < 0) return;
    if (countdown_-- > 0) return;
    ++trims_;
    if (trim_) trim_();
}

void MemoryTrim::ConfigureAllocator() {
    // A fixed threshold also turns off the allocator's moving of it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void MemoryTrim::TrimHeap() { malloc_trim(0); }
