#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace engine {

/// Runs the tweens in the frame's animation step, before the animation controllers, and keeps
/// their records in a pool that grows in blocks and is reused, so steady play allocates
/// nothing. Tweens started during the step (in a callback) run from the next frame.
/// Game code uses Tween; this is its engine side.
class TweenSystem : public System {
public:
    TweenSystem();
    ~TweenSystem() override;
    /// The running engine's tween system, or nullptr outside an engine.
    static TweenSystem* Current() { return current_; }

    void Animate() override;
    /// Runs every tween by `seconds` of game time (the animation step passes the frame's delta).
    void Advance(double seconds);
    size_t ActiveCount() const;
    /// Records made so far (in use or free).
    size_t Capacity() const { return chunks_.size() * kChunk; }

private:
    friend class Tween;
    enum class Kind : uint8_t { Free, Move, Sequence, Callback };
    enum class Result : uint8_t { Ok, Dead, Killed };
    struct Record {
        uint32_t generation = 1;
        Kind kind = Kind::Free;
        bool started = false;  // a move took its start position; a sequence ran once
        bool done = false;
        bool local = false;
        bool running = false;  // a root whose step is under way
        bool completeRequested = false;
        uint8_t axes = 7;  // bits x, y, z
        Ease ease = Ease::OutQuad;
        int32_t parent = -1;
        int32_t firstChild = -1;
        int32_t lastChild = -1;
        int32_t next = -1;
        double offset = 0.0;     // start within the parent sequence
        double duration = 0.0;
        double elapsed = 0.0;
        double lastStart = 0.0;  // a sequence: where Join puts a tween
        Vec3 from{};
        Vec3 to{};
        Ref<Object> target;  // a move's object, or a sequence's link
        bool linked = false;
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        TweenCallback callback;  // the completion, or a callback step's call
    };
    struct Entry {
        uint32_t index = 0;
        uint32_t generation = 0;
    };
    struct Context {
        uint32_t root = 0;
        uint32_t generation = 0;
        bool toEnd = false;
    };
    static constexpr uint32_t kChunk = 256;

    Record& At(uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const Record& At(uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    Record* Find(Tween t);
    const Record* Find(Tween t) const;
    uint32_t Allocate();
    void Release(uint32_t index);
    void Grow();
    Tween NewMove(Object& object, Vec3 to, uint8_t axes, bool local, float duration, Ease ease);
    Tween NewSequence(Object* link);
    bool AddToSequence(Tween sequence, Tween child, bool join);
    void StepRoot(uint32_t index, uint32_t generation, double seconds);
    Result Run(uint32_t index, double time, Context& ctx);
    Result RunSequence(uint32_t index, double time, Context& ctx);
    Result Call(const TweenCallback& callback, Context& ctx);
    bool AnyTargetGone(uint32_t index) const;
    void Kill(Tween t, bool complete);
    void KillAll(const Component* owner, bool complete);

    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<Entry> roots_;
    static TweenSystem* current_;
};

}  // namespace engine
