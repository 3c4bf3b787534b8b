#include "main/wiring/DeviceLogTrace.h"

#include "scenario/TraceWriter.h"

namespace kelvan {

DeviceLogTrace::DeviceLogTrace(scenario::TraceWriter& trace, std::function<double()> now)
    : trace_(trace), now_(std::move(now)) {
    subscription_ = engine::Debug::Listen(
        [this](engine::LogLevel level, const std::string& text) { Logged(level, text); });
}

DeviceLogTrace::~DeviceLogTrace() {
    engine::Debug::StopListening(subscription_);
}

void DeviceLogTrace::Logged(engine::LogLevel level, const std::string& text) {
    if (level < engine::LogLevel::Warning) return;
    if (std::this_thread::get_id() == mainThread_) {
        Write(level, text);
        return;
    }
    // A run without scenario frames never collects them, so only so many wait.
    constexpr std::size_t kMaxWaiting = 1000;
    std::lock_guard lock(waitingMutex_);
    if (waiting_.size() < kMaxWaiting) waiting_.emplace_back(level, text);
}

void DeviceLogTrace::AfterFrame() {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    {
        std::lock_guard lock(waitingMutex_);
        lines.swap(waiting_);
    }
    for (const auto& [level, text] : lines)
        Write(level, text);
}

void DeviceLogTrace::Write(engine::LogLevel level, const std::string& text) {
    trace_.Write(now_(), {{"log", text}, {"level", engine::LogLevelName(level)}});
}

}  // namespace kelvan
