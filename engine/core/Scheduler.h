#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class Component;
struct Operation;

/// Runs timed routines and delayed calls. Storage is reserved ahead and reused,
/// so steady play allocates nothing here.
class Scheduler {
public:
    Scheduler();

    // Routines
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    /// Resumes every routine whose wait is over (frame step 5).
    void ResumeDue();
    size_t RoutineCount() const { return liveRoutines_; }

    // Delayed calls
    void CallLater(Component& owner, const Operation& op, double delay, double period);
    void Cancel(const Component& owner, std::string_view name);
    void CancelAll(const Component& owner);
    bool IsCallPending(const Component& owner, std::string_view name) const;
    /// Runs every delayed call that is due, in due order (frame step 5, after routines).
    void RunDueCalls();

    /// Forgets everything (a new run).
    void Clear();

    /// Called by awaiters through SuspendRoutine.
    void Suspend(uint32_t slot, WaitKind kind, double seconds, ConditionFn fn, const void* state);
    static Scheduler* Current() { return current_; }
    static void SetCurrent(Scheduler* s) { current_ = s; }

private:
    struct RoutineRecord {
        std::coroutine_handle<Routine::promise_type> handle = nullptr;
        Component* owner = nullptr;
        std::shared_ptr<Life> ownerLife;
        uint32_t generation = 1;
        WaitKind kind = WaitKind::Frame;
        double wakeAt = 0.0;
        int64_t suspendedFrame = 0;
        ConditionFn condition = nullptr;
        const void* conditionState = nullptr;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
        // The owner's other routines (Life::firstRoutine heads the list).
        uint32_t prevOfOwner = Life::kNone;
        uint32_t nextOfOwner = Life::kNone;
    };
    struct CallRecord {
        Component* owner = nullptr;
        std::shared_ptr<Life> ownerLife;
        const Operation* op = nullptr;
        double due = 0.0;
        double firstDue = 0.0;
        double period = -1.0;
        int64_t repeats = 0;  // runs of a repeating call so far
        int64_t scheduledFrame = 0;
        uint64_t order = 0;
        bool live = false;
        // The owner's other delayed calls (Life::firstCall heads the list).
        uint32_t prevOfOwner = Life::kNone;
        uint32_t nextOfOwner = Life::kNone;
    };
    /// A call due this frame, as it stood when it was found (a slot may be reused meanwhile).
    struct DueCall {
        double due = 0.0;
        uint64_t order = 0;
        uint32_t slot = 0;
    };

    void Resume(uint32_t slot);
    void Free(uint32_t slot);
    void Unlink(RoutineRecord& r, uint32_t slot);
    void Kill(uint32_t call);

    std::vector<RoutineRecord> routines_;
    std::vector<uint32_t> freeSlots_;
    size_t liveRoutines_ = 0;
    std::vector<CallRecord> calls_;
    std::vector<uint32_t> freeCalls_;
    std::vector<DueCall> due_;  // a heap, earliest first
    uint64_t nextOrder_ = 1;
    static Scheduler* current_;
};

}  // namespace engine
