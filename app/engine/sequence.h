// Timed sequences: C++20 coroutines owned by a component and resumed by the world's
// scheduler. A sequence is written as
//     Sequence MyComponent::blink(float every) {
//         for (;;) { co_await waitSeconds(every); toggle(); }
//     }
// and started with startSequence(blink(0.5f)). Pass values as parameters: a lambda
// coroutine's captures die at its first suspension.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace sky {

using SequenceId = std::uint64_t;
using CallId = std::uint64_t;

class Scheduler;
struct SequenceRecord;

/// What a suspended sequence waits for.
enum class WaitKind : std::uint8_t { GameSeconds, RealSeconds, NextFrame, Until, PhysicsStep };

class Sequence {
public:
    struct promise_type {
        SequenceRecord* record = nullptr;       // the root's scheduler record
        std::coroutine_handle<> continuation;   // the awaiting parent, if nested
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }
    Handle handle() const { return handle_; }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a sequence runs it as a nested step of the current one.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume();

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// The awaiter behind every timed wait.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

/// Waits this many seconds of scaled game time; 0 or less resumes on the next frame.
inline WaitAwaiter waitSeconds(double s) { return {WaitKind::GameSeconds, s, {}}; }
/// Waits in real (unscaled) time.
inline WaitAwaiter waitRealSeconds(double s) { return {WaitKind::RealSeconds, s, {}}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
/// Resumes on the first frame (tested once per frame) on which the condition holds.
inline WaitAwaiter waitUntil(std::function<bool()> c) { return {WaitKind::Until, 0, std::move(c)}; }
inline WaitAwaiter nextPhysicsStep() { return {WaitKind::PhysicsStep, 0, {}}; }

}  // namespace sky
