#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine {

class Component;

/// Identifies a running timed routine; generation-checked, so a stale handle is harmless.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: empty
    explicit operator bool() const { return generation != 0; }
};

/// Frames of timed routines come from a recycling allocator, so starting one in
/// steady play allocates nothing once the first frames of each size exist.
class RoutineFrames {
public:
    static void* Allocate(size_t size);
    static void Release(void* p, size_t size);
};

/// The return type of a timed routine: `Routine Blink() { co_await Wait(0.5f); ... }`.
/// Started with Component::StartRoutine, which owns it from then on.
class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        static void* operator new(size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* p, size_t size) { RoutineFrames::Release(p, size); }

        std::exception_ptr error;
        uint32_t slot = 0;  // the scheduler's record while running
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Gives up ownership of the coroutine (the scheduler takes it).
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    std::coroutine_handle<promise_type> handle_ = nullptr;
};

/// What a suspended routine waits for.
enum class WaitKind : uint8_t { GameSeconds, RealSeconds, Frame, Condition };

/// Thunk used by condition waits: returns true when the routine may go on.
using ConditionFn = bool (*)(const void* state);

/// Registers the current routine's wait with the scheduler (called from awaiters).
void SuspendRoutine(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double seconds,
                    ConditionFn condition, const void* state);

/// `co_await Wait(seconds)`: seconds of scaled game time; at least one frame.
struct Wait {
    double seconds = 0.0;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, WaitKind::GameSeconds, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

/// `co_await WaitReal(seconds)`: seconds of real (unscaled) time, also while paused.
struct WaitReal {
    double seconds = 0.0;
    explicit WaitReal(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, WaitKind::RealSeconds, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

/// `co_await NextFrame()`: resumes next frame, even at time scale 0.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, WaitKind::Frame, 0.0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

/// `co_await WaitUntil([&]{ return done; })`: checked once a frame, from the next frame on.
template <typename F>
struct WaitUntil {
    F predicate;
    explicit WaitUntil(F f) : predicate(std::move(f)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, WaitKind::Condition, 0.0,
                       [](const void* s) { return static_cast<bool>((*static_cast<const F*>(s))()); }, &predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
