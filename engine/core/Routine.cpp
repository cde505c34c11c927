/*
 * Records on the task what a suspended routine is waiting for, so that it can be resumed at the
 * right moment. Each wait marks the suspending coroutine as the current one, then stores the time,
 * frame or predicate that its kind needs.
 */
#include "engine/core/Routine.h"

#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace wl {

void Routine::promise_type::unhandled_exception() {
    // Rethrowing recovers the exception's type. It goes no further than the log, so a routine
    // awaiting this one continues as after a normal return.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine: ") + e.what());
    } catch (...) {
        Log::Exception("routine: unknown exception");
    }
}

namespace {
void Wait(Routine::Handle h, detail::WaitKind kind) {
    auto& t = detail::TaskOf(h);
    t.current = h;
    t.wait = kind;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Wait(h, detail::WaitKind::Seconds);
    // At time 10, a wait of 2.5 seconds stores 12.5.
    detail::TaskOf(h).wakeTime = double(Time::time) + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Wait(h, detail::WaitKind::Realtime);
    detail::TaskOf(h).wakeTime = double(Time::unscaledTime) + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Wait(h, detail::WaitKind::NextFrame);
    detail::TaskOf(h).frame = Time::frameCount;
}

void EndOfFrame::await_suspend(Routine::Handle h) const { Wait(h, detail::WaitKind::EndOfFrame); }

void WaitUntil::await_suspend(Routine::Handle h) {
    Wait(h, detail::WaitKind::Until);
    // The predicate can be moved away because await_ready has already made its call by now.
    detail::TaskOf(h).until = std::move(predicate);
}

void WaitWhile::await_suspend(Routine::Handle h) {
    Wait(h, detail::WaitKind::Until);
    detail::TaskOf(h).until = [p = std::move(predicate)] { return !p(); };
}

}  // namespace wl
