#pragma once

#include <coroutine>
#include <exception>
#include <memory>

namespace leapling {

class RoutineScheduler;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
};

// A timed routine: a C++20 coroutine that suspends with `co_await WaitSeconds{t}` (scaled game time),
// `co_await WaitRealSeconds{t}` or `co_await NextFrame{}` and goes on where it stopped. A component starts it
// with StartRoutine, which runs it up to its first wait at once.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    Handle handle_;
};

namespace detail {

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes the routine in the first frame in which `seconds` of scaled game time have passed (never the frame it
// started waiting in). Stands still while the time scale is 0.
struct WaitSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::GameSeconds, seconds}}; }
};

// The same in real time: runs on while the game is paused.
struct WaitRealSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::RealSeconds, seconds}}; }
};

// Resumes the routine in the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::NextFrame, 0.0}}; }
};

// Names one started routine, so that its owner can stop it; empty when the routine already ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const { return state_ != nullptr && !*state_; }
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    // Shared with the scheduler: true once the routine has ended or was stopped.
    explicit RoutineHandle(std::shared_ptr<bool> ended) : state_(std::move(ended)) {}
    std::shared_ptr<bool> state_;
};

}  // namespace leapling
