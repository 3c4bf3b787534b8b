#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"

namespace engine {

namespace {
using Kind = RoutineWait::Kind;
}

RoutineWaitAwaiter RoutinePromise::await_transform(Seconds s) {
    return RoutineWaitAwaiter(record, RoutineWait{Kind::GameTime, s.seconds});
}
RoutineWaitAwaiter RoutinePromise::await_transform(RealSeconds s) {
    return RoutineWaitAwaiter(record, RoutineWait{Kind::RealTime, s.seconds});
}
RoutineWaitAwaiter RoutinePromise::await_transform(NextFrame) {
    return RoutineWaitAwaiter(record, RoutineWait{Kind::NextFrame, 0.0});
}
RoutineWaitAwaiter RoutinePromise::await_transform(EndOfFrame) {
    return RoutineWaitAwaiter(record, RoutineWait{Kind::EndOfFrame, 0.0});
}
RoutineWaitAwaiter RoutinePromise::await_transform(Until u) {
    return RoutineWaitAwaiter(record, RoutineWait{Kind::Until, 0.0}, std::move(u.predicate_));
}
RoutineWaitAwaiter RoutinePromise::await_transform(While w) {
    return RoutineWaitAwaiter(record, RoutineWait{Kind::While, 0.0}, std::move(w.predicate_));
}

bool RoutineWaitAwaiter::await_ready() const {
    if (wait.kind == Kind::Until) return !predicate || predicate();
    if (wait.kind == Kind::While) return !predicate || !predicate();
    return false;
}

void RoutineWaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    RoutineRecord& r = *record;
    const Time& clock = r.scheduler->Clock();
    r.leaf = h;
    r.wait = wait;
    if (wait.kind == Kind::GameTime) r.wait.deadline = clock.timeAsDouble + wait.deadline;
    if (wait.kind == Kind::RealTime) r.wait.deadline = clock.realtimeAsDouble + wait.deadline;
    r.predicate = std::move(predicate);
    // A wait never ends in the step it began in; the end of the current frame is still ahead
    // unless the routine is already running in it.
    const bool thisFrame = wait.kind == Kind::EndOfFrame && !r.scheduler->InEndOfFrameStep();
    r.notBeforeFrame = clock.frameCount + (thisFrame ? 0 : 1);
}

std::coroutine_handle<> RoutineChildAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> parent) {
    RoutinePromise& p = child.handle().promise();
    p.record = record;
    p.continuation = parent;
    record->leaf = child.handle();
    return child.handle();
}

void RoutineChildAwaiter::await_resume() {
    if (child.handle() && child.handle().promise().exception)
        std::rethrow_exception(child.handle().promise().exception);
}

std::coroutine_handle<> RoutineFinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    RoutinePromise& p = h.promise();
    if (p.continuation) {
        p.record->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

}  // namespace engine
