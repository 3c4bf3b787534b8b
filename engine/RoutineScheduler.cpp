#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

namespace {

using Kind = Routine::Wait::Kind;

// Clocks are sums of float steps; a deadline within a microsecond counts as reached.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& record : records_)
        RequestStop(*record);
}

RoutineId RoutineScheduler::Start(Component* owner, std::string_view name, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    auto record = std::make_unique<RoutineRecord>();
    record->id = ++lastId_;
    record->owner = owner;
    record->name = std::string(name);
    record->top = handle;
    record->leaf = handle;
    record->scheduler = this;
    handle.promise().record = record.get();
    RoutineRecord& r = *record;
    records_.push_back(std::move(record));
    Resume(r);
    return r.finished ? 0 : r.id;
}

void RoutineScheduler::Resume(RoutineRecord& record) {
    record.running = true;
    ++depth_;
    record.leaf.resume();
    --depth_;
    record.running = false;
    if (record.top.done()) {
        if (auto e = record.top.promise().exception) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                Debug::Write(LogLevel::Exception,
                             "Routine '" + record.name + "' stopped by an exception: " + ex.what());
            } catch (...) {
                Debug::Write(LogLevel::Exception,
                             "Routine '" + record.name + "' stopped by an unknown exception");
            }
        }
        Finish(record);
    } else if (record.stopped) {
        Finish(record);
    }
}

void RoutineScheduler::Finish(RoutineRecord& record) {
    record.stopped = true;
    record.finished = true;
    record.predicate = nullptr;
    // Take the frame out first: destroying it runs local destructors, which may start or
    // stop routines (this one included).
    Routine::Handle top = std::exchange(record.top, {});
    record.leaf = {};
    if (top) top.destroy();
}

void RoutineScheduler::RequestStop(RoutineRecord& record) {
    if (record.finished) return;
    record.stopped = true;
    if (!record.running) Finish(record);
}

void RoutineScheduler::Stop(RoutineId id) {
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i]->id == id) RequestStop(*records_[i]);
}

void RoutineScheduler::Stop(const Component* owner, std::string_view name) {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        RoutineRecord& r = *records_[i];
        if (r.owner == owner && r.name == name) RequestStop(r);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        RoutineRecord& r = *records_[i];
        if (r.owner == owner) {
            RequestStop(r);
            r.owner = nullptr;  // the owner may be going away; nothing may reach it later
        }
    }
}

bool RoutineScheduler::IsRunning(const Component* owner, std::string_view name) const {
    return std::any_of(records_.begin(), records_.end(), [&](const auto& r) {
        return !r->stopped && r->owner == owner && r->name == name;
    });
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const auto& r) { return !r->stopped && r->id == id; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->stopped; }));
}

bool RoutineScheduler::WaitIsOver(RoutineRecord& r) {
    if (time_.frameCount < r.notBeforeFrame) return false;
    switch (r.wait.kind) {
        case Kind::None:
        case Kind::NextFrame:
        case Kind::EndOfFrame:
            return true;
        case Kind::GameTime:
            return time_.timeAsDouble + kTimeEpsilon >= r.wait.deadline;
        case Kind::RealTime:
            return time_.realtimeAsDouble + kTimeEpsilon >= r.wait.deadline;
        case Kind::Until:
        case Kind::While: {
            r.running = true;  // the predicate may stop this routine or destroy its owner
            bool value = true;
            try {
                if (r.predicate) value = r.predicate();
            } catch (const std::exception& ex) {
                Debug::Write(
                    LogLevel::Exception,
                    "Routine '" + r.name + "' stopped by an exception in its wait: " + ex.what());
                r.stopped = true;
            }
            r.running = false;
            if (r.stopped) {
                Finish(r);
                return false;
            }
            return r.wait.kind == Kind::Until ? value : !value;
        }
    }
    return false;
}

void RoutineScheduler::RunStep(bool endOfFrame) {
    // Routines started during this step first run in the next one.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord& r = *records_[i];
        if (r.stopped) continue;
        if ((r.wait.kind == Kind::EndOfFrame) != endOfFrame) continue;
        if (!WaitIsOver(r)) continue;
        r.wait = {};
        r.predicate = nullptr;
        Resume(r);
    }
    Compact();
}

void RoutineScheduler::RunFrameStep() {
    RunStep(false);
}

void RoutineScheduler::RunEndOfFrameStep() {
    inEndOfFrame_ = true;
    RunStep(true);
    inEndOfFrame_ = false;
}

void RoutineScheduler::Compact() {
    if (depth_ > 0) return;
    std::erase_if(records_, [](const auto& r) { return r->finished; });
}

}  // namespace engine
