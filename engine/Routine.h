#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineRecord;

// Waits for this many seconds of game time (scaled, stops while the game is paused).
struct Seconds {
    float seconds;
};
// Waits for this many seconds of real time (unscaled).
struct RealSeconds {
    float seconds;
};
// Waits for the next frame's routine step.
struct NextFrame {};
// Waits until the current frame has been drawn.
struct EndOfFrame {};

// Waits until the predicate is true, checked once per frame after the updates. When it is
// already true at the co_await, the routine goes on at once.
class Until {
  public:
    // The predicate must be trivially destructible (capture only this, pointers, references
    // or numbers): g++ 12 destroys some temporaries of a co_await statement twice.
    template <typename F>
    explicit Until(F predicate) : predicate_(std::move(predicate)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "Until: capture only this, pointers, references or numbers; put other "
                      "state in a named local or a member");
    }
    std::function<bool()> predicate_;
};

// Waits while the predicate is true; the opposite of Until.
class While {
  public:
    template <typename F>
    explicit While(F predicate) : predicate_(std::move(predicate)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "While: capture only this, pointers, references or numbers; put other "
                      "state in a named local or a member");
    }
    std::function<bool()> predicate_;
};

struct RoutinePromise;

// What one co_await asks of the scheduler.
struct RoutineWait {
    enum class Kind : std::uint8_t {
        None,
        GameTime,
        RealTime,
        NextFrame,
        EndOfFrame,
        Until,
        While
    };
    Kind kind = Kind::None;
    double deadline = 0.0;
};

// A timed routine: a coroutine that a component starts with StartRoutine and that runs its
// first step at once, then resumes after each co_await (Seconds, RealSeconds, NextFrame,
// EndOfFrame, Until, While, or another Routine, which runs nested inside this one and is
// stopped with it). A Routine that is never started never runs.
class [[nodiscard]] Routine {
  public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;
    using Wait = RoutineWait;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }
    Handle handle() const { return handle_; }

  private:
    friend struct RoutinePromise;
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Suspends the routine and hands the wait to its record. Awaiters have constructors of their
// own: g++ 12 destroys aggregate temporaries with non-trivial members twice.
struct RoutineWaitAwaiter {
    RoutineWaitAwaiter(RoutineRecord* r, RoutineWait w, std::function<bool()> p = {})
        : record(r), wait(w), predicate(std::move(p)) {}
    RoutineRecord* record;
    RoutineWait wait;
    std::function<bool()> predicate;  // for Until and While
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

// Runs a nested routine inside the awaiting one.
struct RoutineChildAwaiter {
    RoutineChildAwaiter(Routine c, RoutineRecord* r) : child(std::move(c)), record(r) {}
    Routine child;
    RoutineRecord* record;
    bool await_ready() const noexcept { return !child.handle() || child.handle().done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> parent);
    void await_resume();
};

struct RoutineFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
    void await_resume() const noexcept {}
};

struct RoutinePromise {
    RoutineRecord* record = nullptr;
    std::coroutine_handle<RoutinePromise> continuation;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    RoutineFinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    RoutineWaitAwaiter await_transform(Seconds s);
    RoutineWaitAwaiter await_transform(RealSeconds s);
    RoutineWaitAwaiter await_transform(NextFrame);
    RoutineWaitAwaiter await_transform(EndOfFrame);
    RoutineWaitAwaiter await_transform(Until u);
    RoutineWaitAwaiter await_transform(While w);
    RoutineChildAwaiter await_transform(Routine&& child) {
        return RoutineChildAwaiter(std::move(child), record);
    }
};

// Identifies one started routine; zero means none.
using RoutineId = std::uint64_t;

}  // namespace engine
