#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class Component;

// The scheduler's bookkeeping for one started routine and the routines nested in it.
struct RoutineRecord {
    RoutineId id = 0;
    Component* owner = nullptr;
    std::string name;
    Routine::Handle top;
    std::coroutine_handle<> leaf;  // the innermost suspended coroutine, resumed next
    Routine::Wait wait;
    std::function<bool()> predicate;
    std::int64_t notBeforeFrame = 0;
    bool running = false;  // inside resume() or its predicate: stopping only flags it
    bool stopped = false;
    bool finished = false;
    class RoutineScheduler* scheduler = nullptr;
};

// Runs every timed routine of an engine: resumes each when its wait is over, once per frame.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step at once; returns 0 when it already finished.
    RoutineId Start(Component* owner, std::string_view name, Routine routine);

    void Stop(RoutineId id);
    // Stops every routine of that name started by the owner.
    void Stop(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    bool IsRunning(const Component* owner, std::string_view name) const;
    bool IsRunning(RoutineId id) const;
    std::size_t RunningCount() const;

    // Resumes the routines whose waits (other than EndOfFrame) are over.
    void RunFrameStep();
    // Resumes the routines waiting for the end of the current frame.
    void RunEndOfFrameStep();

    // For the awaiters: the clock and the current phase.
    const Time& Clock() const { return time_; }
    bool InEndOfFrameStep() const { return inEndOfFrame_; }

  private:
    void Resume(RoutineRecord& record);
    void Finish(RoutineRecord& record);
    void RequestStop(RoutineRecord& record);
    bool WaitIsOver(RoutineRecord& record);
    void RunStep(bool endOfFrame);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineRecord>> records_;
    RoutineId lastId_ = 0;
    int depth_ = 0;
    bool inEndOfFrame_ = false;
};

}  // namespace engine
