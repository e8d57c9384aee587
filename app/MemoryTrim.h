#pragma once
#include <cstdint>
#include <functional>

/// Gives the heap's free pages back to the system after a scene load has settled. A load
/// frees much at once (the old scene's objects, decoded pictures once uploaded, the loader
/// threads' buffers) in the middle of the heap and of the threads' own arenas, where the
/// allocator keeps it resident; a trim returns it. It runs once per scene switch, a few
/// frames after it (the frame that drew the new scene first has dropped the old scene's
/// textures by then), and once after the run's first frames.
class MemoryTrim {
public:
    /// Frames after a switch (or after the run's first frame) before the trim.
    static constexpr int kSettleFrames = 3;

    /// `trim` returns the free pages (malloc_trim in the game, a counter in tests).
    explicit MemoryTrim(std::function<void()> trim);

    /// Called after each frame with the scene then active (any stable identity).
    void AfterFrame(const void* scene);

    /// Trims done so far.
    uint64_t Trims() const { return trims_; }

    /// Sets the allocator up for a window run, once, before anything large is allocated:
    /// blocks of 128 KB and more (decoded pictures, sound, the driver's textures) get pages
    /// of their own, returned when freed, instead of the dynamic threshold that moves such
    /// blocks into the heap after the first one is freed and keeps them resident there.
    static void ConfigureAllocator();
    /// Returns the free pages of every arena to the system (malloc_trim).
    static void TrimHeap();

private:
    std::function<void()> trim_;
    const void* scene_ = nullptr;
    bool seen_ = false;
    int countdown_ = kSettleFrames;
    uint64_t trims_ = 0;
};
