#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Log.h"

namespace kelvan {

namespace scenario {
class TraceWriter;
}

// Writes the device log's warnings and errors into the scenario trace as "log" lines with
// their level, from the moment it is made (before the settings load, so their complaints are
// in). The link log's own "log" lines carry no level.
class DeviceLogTrace {
  public:
    // now: the app time of a line.
    DeviceLogTrace(scenario::TraceWriter& trace, std::function<double()> now);
    ~DeviceLogTrace();
    DeviceLogTrace(const DeviceLogTrace&) = delete;
    DeviceLogTrace& operator=(const DeviceLogTrace&) = delete;

    // Writes the lines other threads logged since the last frame.
    void AfterFrame();

  private:
    void Logged(engine::LogLevel level, const std::string& text);
    void Write(engine::LogLevel level, const std::string& text);

    scenario::TraceWriter& trace_;
    std::function<double()> now_;
    // The trace is written on the main thread only.
    const std::thread::id mainThread_ = std::this_thread::get_id();
    std::mutex waitingMutex_;
    std::vector<std::pair<engine::LogLevel, std::string>> waiting_;
    engine::SubscriptionId subscription_ = 0;
};

}  // namespace kelvan
