/*
 * Runs coroutine routines and delayed calls on behalf of components. Both live in reusable slots,
 * and the slots of one owner form a doubly linked list whose head sits in the owner's Life, so
 * stopping or cancelling walks that list alone. A routine runs inside Start up to its first wait,
 * Suspend records what it waits for, and ResumeDue continues it in a later frame. RunDueCalls
 * fires delayed calls in order of due time. Routine and operation code may call back into the
 * scheduler and make its vectors grow, so references to records are not kept across such code.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/data/Log.h"
#include "engine/time/Time.h"

namespace engine {

Scheduler* Scheduler::current_ = nullptr;

namespace {
// A wait ends at the first frame whose elapsed time reaches it within a microsecond.
constexpr double kEpsilon = 1e-6;
}

// Bridges a routine's wait to its record. The slot is read from the promise, which is why Start
// stores it there before the first Resume.
void SuspendRoutine(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double seconds,
                    ConditionFn condition, const void* state) {
    Scheduler* s = Scheduler::Current();
    assert(s && "a routine waits outside the engine");
    s->Suspend(h.promise().slot, kind, seconds, condition, state);
}

Scheduler::Scheduler() {
    // Room to avoid early reallocations, not a limit: the vectors still grow past these sizes.
    routines_.reserve(1024);
    freeSlots_.reserve(1024);
    calls_.reserve(512);
    freeCalls_.reserve(512);
    due_.reserve(512);
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    // From here the scheduler owns the coroutine frame, and Free destroys it.
    auto h = routine.Release();
    if (!h) return {};
    uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(routines_.size());
        routines_.emplace_back();
    }
    RoutineRecord& r = routines_[slot];
    r.handle = h;
    r.owner = &owner;
    r.ownerLife = owner.LifeToken();
    r.live = true;
    r.running = false;
    r.stopRequested = false;
    r.kind = WaitKind::Frame;
    r.suspendedFrame = Time::FrameCount();
    r.prevOfOwner = Life::kNone;
    // New routines go to the head of the owner's list, so the latest started comes first.
    r.nextOfOwner = r.ownerLife->firstRoutine;
    if (r.nextOfOwner != Life::kNone) routines_[r.nextOfOwner].prevOfOwner = slot;
    r.ownerLife->firstRoutine = slot;
    h.promise().slot = slot;
    ++liveRoutines_;
    // Taken before the body runs: a routine that finishes at once frees its slot and raises the
    // generation, and this handle then correctly reads as not running.
    const RoutineHandle handle{slot, r.generation};
    Resume(slot);  // the body runs at once up to its first wait
    return handle;
}

void Scheduler::Suspend(uint32_t slot, WaitKind kind, double seconds, ConditionFn fn, const void* state) {
    RoutineRecord& r = routines_[slot];
    r.kind = kind;
    // ResumeDue skips routines suspended in the current frame, so even a wait of 0 seconds lasts
    // until the next one.
    r.suspendedFrame = Time::FrameCount();
    r.condition = fn;
    r.conditionState = state;
    // The clock is read when the wait begins: 0.5 seconds from game time 2.0 wakes at 2.5.
    if (kind == WaitKind::GameSeconds) r.wakeAt = Time::GameTime() + seconds;
    else if (kind == WaitKind::RealSeconds) r.wakeAt = Time::RealTime() + seconds;
}

void Scheduler::Resume(uint32_t slot) {
    auto h = routines_[slot].handle;
    // While this is set, Stop, StopAll and Clear do not destroy the frame, since a coroutine must
    // be suspended when it is destroyed.
    routines_[slot].running = true;
    h.resume();
    // The vector may have grown while the routine ran: index again.
    RoutineRecord& r = routines_[slot];
    r.running = false;
    if (h.done() || r.stopRequested) {
        if (h.done() && h.promise().error) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                what = e.what();
            }
            // The routine may have destroyed its own owner, so the owner is dereferenced only
            // while its life flag holds.
            const bool ownerAlive = r.ownerLife && r.ownerLife->alive;
            std::string where = ownerAlive ? r.owner->GetObject().Path() : std::string("?");
            Log::CountException();
            Log::Error("exception in " + where + " routine: " + what);
        }
        Free(slot);
    }
}

void Scheduler::Unlink(RoutineRecord& r, uint32_t slot) {
    // With no predecessor the record is the head, so the owner's Life moves on instead. Removing 3
    // from 5, 3, 8 links 5 and 8 to each other.
    if (r.prevOfOwner != Life::kNone) routines_[r.prevOfOwner].nextOfOwner = r.nextOfOwner;
    else if (r.ownerLife && r.ownerLife->firstRoutine == slot) r.ownerLife->firstRoutine = r.nextOfOwner;
    if (r.nextOfOwner != Life::kNone) routines_[r.nextOfOwner].prevOfOwner = r.prevOfOwner;
    r.prevOfOwner = r.nextOfOwner = Life::kNone;
}

void Scheduler::Free(uint32_t slot) {
    RoutineRecord& r = routines_[slot];
    if (!r.live) return;
    Unlink(r, slot);
    // The record is emptied and its slot given back before the frame is destroyed, because
    // destructors of the routine's locals may call the scheduler again. Nothing may touch r after
    // that.
    auto h = r.handle;
    r.handle = nullptr;
    r.live = false;
    r.owner = nullptr;
    r.ownerLife.reset();
    r.stopRequested = false;
    // Makes old handles stale: one for slot 4, generation 2 no longer matches once the slot is at
    // 3. After a wrap the count goes on from 1.
    ++r.generation;
    if (r.generation == 0) r.generation = 1;
    --liveRoutines_;
    freeSlots_.push_back(slot);
    if (h) h.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!handle || handle.slot >= routines_.size()) return;
    RoutineRecord& r = routines_[handle.slot];
    if (!r.live || r.generation != handle.generation) return;
    if (r.running) {
        r.stopRequested = true;  // takes effect at its next wait
        return;
    }
    Free(handle.slot);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    if (!handle || handle.slot >= routines_.size()) return false;
    const RoutineRecord& r = routines_[handle.slot];
    // A waiting routine counts as running; one asked to stop does not, even while its body is
    // still executing.
    return r.live && r.generation == handle.generation && !r.stopRequested;
}

void Scheduler::StopAll(const Component& owner) {
    // The owner's own routines only (a teardown stops each component's: n, not n squared).
    const Life& life = *owner.LifeToken();
    uint32_t slot = life.firstRoutine;
    while (slot != Life::kNone) {
        RoutineRecord& r = routines_[slot];
        if (r.running) {
            r.stopRequested = true;
            slot = r.nextOfOwner;
        } else {
            // With 7 (executing), 4 and 2 in the list, 7 is marked, 4 is freed, the walk restarts
            // and steps over 7, then 2 is freed. Resume frees 7 when it next suspends or ends.
            Free(slot);  // ending it may end others: start again from the first
            slot = life.firstRoutine;
            while (slot != Life::kNone && routines_[slot].running && routines_[slot].stopRequested) {
                slot = routines_[slot].nextOfOwner;
            }
        }
    }
}

void Scheduler::ResumeDue() {
    const int64_t frame = Time::FrameCount();
    // Fixed at the start: routines started during the pass have already run to their first wait.
    // Those in new slots lie beyond the count, and those in reused slots are held back by their
    // suspended frame.
    const size_t count = routines_.size();
    for (uint32_t i = 0; i < count; ++i) {
        RoutineRecord& r = routines_[i];
        if (!r.live || r.running || r.stopRequested || r.suspendedFrame >= frame) continue;
        if (!r.ownerLife || !r.ownerLife->alive) {
            // The owner is gone, so the routine ends without running again.
            Free(i);
            continue;
        }
        bool due = false;
        switch (r.kind) {
            case WaitKind::Frame: due = true; break;
            // A wake time of 2.5 is met at game time 2.4999995, since the tolerance lifts it to
            // 2.5000005.
            case WaitKind::GameSeconds: due = Time::GameTime() + kEpsilon >= r.wakeAt; break;
            case WaitKind::RealSeconds: due = Time::RealTime() + kEpsilon >= r.wakeAt; break;
            case WaitKind::Condition: due = r.condition(r.conditionState); break;
        }
        // Resuming may reallocate routines_, so r must not be used after this.
        if (due) Resume(i);
    }
}

// Unlinks the call from its owner's list and frees the slot. A copy may still sit in the due heap;
// RunDueCalls drops it when the record is not live or its order or due time differs.
void Scheduler::Kill(uint32_t call) {
    CallRecord& c = calls_[call];
    if (!c.live) return;
    if (c.prevOfOwner != Life::kNone) calls_[c.prevOfOwner].nextOfOwner = c.nextOfOwner;
    else if (c.ownerLife && c.ownerLife->firstCall == call) c.ownerLife->firstCall = c.nextOfOwner;
    if (c.nextOfOwner != Life::kNone) calls_[c.nextOfOwner].prevOfOwner = c.prevOfOwner;
    c.prevOfOwner = c.nextOfOwner = Life::kNone;
    c.live = false;
    c.ownerLife.reset();
    freeCalls_.push_back(call);
}

void Scheduler::CallLater(Component& owner, const Operation& op, double delay, double period) {
    uint32_t slot = 0;
    if (!freeCalls_.empty()) {
        slot = freeCalls_.back();
        freeCalls_.pop_back();
    } else {
        slot = static_cast<uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    CallRecord* rec = &calls_[slot];
    rec->owner = &owner;
    rec->ownerLife = owner.LifeToken();
    // Only the address is kept, so the operation must outlive the call.
    rec->op = &op;
    // A negative delay counts as 0, and the call still waits for the next frame.
    rec->due = Time::GameTime() + (delay > 0.0 ? delay : 0.0);
    rec->firstDue = rec->due;
    rec->period = period;
    rec->repeats = 0;
    rec->scheduledFrame = Time::FrameCount();
    // Breaks ties between equal due times, and tells this call from a later one that reuses the
    // slot.
    rec->order = nextOrder_++;
    rec->live = true;
    rec->prevOfOwner = Life::kNone;
    rec->nextOfOwner = rec->ownerLife->firstCall;
    if (rec->nextOfOwner != Life::kNone) calls_[rec->nextOfOwner].prevOfOwner = slot;
    rec->ownerLife->firstCall = slot;
}

void Scheduler::Cancel(const Component& owner, std::string_view name) {
    for (uint32_t i = owner.LifeToken()->firstCall; i != Life::kNone;) {
        // Read first, because Kill clears the links.
        const uint32_t next = calls_[i].nextOfOwner;
        if (calls_[i].op->name == name) Kill(i);
        i = next;
    }
}

void Scheduler::CancelAll(const Component& owner) {
    // Kill moves the head to the next call, so the loop ends when the list is empty.
    const Life& life = *owner.LifeToken();
    while (life.firstCall != Life::kNone) Kill(life.firstCall);
}

bool Scheduler::IsCallPending(const Component& owner, std::string_view name) const {
    for (uint32_t i = owner.LifeToken()->firstCall; i != Life::kNone; i = calls_[i].nextOfOwner) {
        if (calls_[i].op->name == name) return true;
    }
    return false;
}

void Scheduler::RunDueCalls() {
    const int64_t frame = Time::FrameCount();
    const double now = Time::GameTime() + kEpsilon;
    // The earliest due call first; ties in the order they were scheduled. Calls scheduled this
    // frame wait for the next, so only a repeating call comes back (when due again).
    auto later = [](const DueCall& a, const DueCall& b) { return a.due > b.due || (a.due == b.due && a.order > b.order); };
    due_.clear();
    for (uint32_t i = 0; i < calls_.size(); ++i) {
        const CallRecord& c = calls_[i];
        if (c.live && c.scheduledFrame < frame && c.due <= now) due_.push_back({c.due, c.order, i});
    }
    std::make_heap(due_.begin(), due_.end(), later);
    while (!due_.empty()) {
        std::pop_heap(due_.begin(), due_.end(), later);
        const DueCall next = due_.back();
        due_.pop_back();
        CallRecord& c = calls_[next.slot];
        // Cancelled, or its slot reused by a later call, since it was found.
        if (!c.live || c.order != next.order || c.due != next.due) continue;
        if (!c.ownerLife || !c.ownerLife->alive) {
            Kill(next.slot);
            continue;
        }
        // Copied out because the record may be killed, reused or moved before the operation has
        // finished.
        Component* owner = c.owner;
        const Operation* op = c.op;
        if (c.period > 0.0) {
            // From the first due time, not by adding periods: a sum of periods drifts.
            ++c.repeats;
            c.due = c.firstDue + static_cast<double>(c.repeats) * c.period;
            // Missed repeats are caught up in one frame: first due at 1.0 with period 0.5, a frame
            // at 2.1 runs those of 1.0, 1.5 and 2.0 and leaves 2.5 pending. The next repeat is
            // queued before the call, so an operation that cancels itself also drops it.
            if (c.due <= now) {
                due_.push_back({c.due, c.order, next.slot});
                std::push_heap(due_.begin(), due_.end(), later);
            }
        } else {
            // Ended before it runs, so the operation sees this call as no longer pending and can
            // schedule itself anew.
            Kill(next.slot);
        }
        // The call may schedule or cancel others (the vector may grow): do not hold `c`.
        Registry::Call(*owner, *op, Arg{});
    }
}

void Scheduler::Clear() {
    for (uint32_t i = 0; i < routines_.size(); ++i) {
        // Slots stay in routines_ with their generations, so handles from before the clear remain
        // stale.
        if (routines_[i].live && !routines_[i].running) Free(i);
    }
    // Killing before clearing resets the list heads in the owners' Life, which would otherwise
    // point at slots that no longer exist.
    for (uint32_t i = 0; i < calls_.size(); ++i) Kill(i);
    calls_.clear();
    freeCalls_.clear();
    due_.clear();
}

}  // namespace engine
