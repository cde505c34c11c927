/*
 * Defines the coroutine type and the things it can await, all tied together by one RoutineTask.
 * Nested routines share the task of the outermost one: awaiting a child makes the child current
 * and runs it at once, and its end makes the parent current again. A timed wait anywhere in the
 * chain therefore writes to the same task.
 */
#pragma once
// Timed routines: a member function returning `Routine` that co_awaits
// WaitForSeconds{s}, WaitForSecondsRealtime{s}, NextFrame{}, EndOfFrame{},
// WaitUntil{predicate} or another Routine. Started with
// Component::StartRoutine, it runs at once up to its first wait and is then
// resumed by the frame loop; it ends with its component (or when the
// component's object is deactivated).
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace wl {

class Component;

namespace detail {
enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until };

struct RoutineTask {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::uint32_t ownerSlot = 0, ownerGeneration = 0;
    coro::coroutine_handle<> root;
    coro::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    // Measured on scaled time for Seconds and on unscaled time for Realtime, so it has to be
    // compared with the clock that matches the wait.
    double wakeTime = 0;
    // The frame in which NextFrame suspended, not the one to resume in.
    long frame = 0;
    // True means resume; WaitWhile stores its predicate negated to fit this.
    std::function<bool()> until;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};
}  // namespace detail

// Owns the coroutine frame and destroys it with itself, hence move-only. A child awaited as a
// temporary lives in its parent's frame, so destroying a suspended parent destroys the child too.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        // Must be set before the body first runs, since every wait dereferences it unchecked.
        // Awaiting a child copies it from the parent.
        detail::RoutineTask* task = nullptr;
        coro::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        // Holds the body back until the first resume, which leaves room to set the task.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            // Staying suspended at the end keeps the frame alive, so done() can still be asked and
            // the handle's owner does the destroying.
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                // With a parent waiting, control jumps straight into it within the same resume, so
                // finishing a child costs no frame. Without one the whole task is done, and the
                // no-op handle returns control to whoever resumed it.
                if (p.continuation) {
                    p.task->current = p.continuation;
                    // Clears the wait kind left over from the child's last suspension.
                    p.task->wait = detail::WaitKind::None;
                    return p.continuation;
                }
                p.task->done = true;
                return coro::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // The caller takes over the frame and must destroy it; this object is left empty.
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

    // Awaiting a routine from another one runs it to completion first.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    // Links the child to its parent's task before starting it. An empty or finished routine never
    // gets here, because await_ready lets the parent run on.
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& child = handle_.promise();
        child.task = parent.promise().task;
        child.continuation = parent;
        child.task->current = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// A started routine, for StopRoutine. Zero means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
inline RoutineTask& TaskOf(Routine::Handle h) { return *h.promise().task; }
}  // namespace detail

struct WaitForSeconds {
    float seconds;
    // Even a wait of zero seconds suspends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    // A condition that already holds continues at once, without suspending.
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace wl
