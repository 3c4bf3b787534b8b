#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Weak.h"

namespace engine {
class Component;
class Engine;
class GameObject;
}  // namespace engine
namespace backends {
class RecordingAnalyticsClient;
class RecordingAudioOutput;
class RecordingBrowser;
}  // namespace backends

namespace kelvan {

namespace scenario {
class TraceWriter;
}

// Writes what the app does into the scenario trace: packets, scenes, popups, sounds, analytics
// events, the link log and the device log's warnings and errors.
class TraceObservers {
  public:
    TraceObservers(engine::Engine& engine, scenario::TraceWriter& trace,
                   backends::RecordingAudioOutput* audio,
                   backends::RecordingAnalyticsClient* analytics,
                   backends::RecordingBrowser* browser);
    ~TraceObservers();
    TraceObservers(const TraceObservers&) = delete;
    TraceObservers& operator=(const TraceObservers&) = delete;

    void PacketWritten(std::span<const std::uint8_t> packet);
    void PacketReceived(std::span<const std::uint8_t> packet);
    // Looks for popups that appeared or went away, and for the link to listen to; writes the
    // warnings other threads logged since the last frame.
    void AfterFrame();

  private:
    double Now() const;
    void Popups();
    void DeviceLog(engine::LogLevel level, const std::string& text);
    void WriteLoggedElsewhere();

    struct Watched {
        engine::Weak<engine::GameObject> object;
        std::string name;
        std::string path;
        bool shown = false;
    };
    void WritePopup(const Watched& popup);

    engine::Engine& engine_;
    scenario::TraceWriter& trace_;
    backends::RecordingAudioOutput* audio_;
    backends::RecordingAnalyticsClient* analytics_;
    backends::RecordingBrowser* browser_;
    engine::SubscriptionId browserSubscription_ = 0;
    engine::SubscriptionId sceneSubscription_ = 0;
    engine::SubscriptionId audioSubscription_ = 0;
    engine::SubscriptionId analyticsSubscription_ = 0;
    engine::SubscriptionId linkSubscription_ = 0;
    engine::Weak<engine::Component> link_;
    std::map<const engine::GameObject*, Watched> popups_;
    std::map<std::string, int> popupNames_;  // how many watched objects bear each name
    const std::thread::id mainThread_ = std::this_thread::get_id();
    std::mutex elsewhereMutex_;
    std::vector<std::pair<engine::LogLevel, std::string>> loggedElsewhere_;
    engine::SubscriptionId logSubscription_ = 0;
};

}  // namespace kelvan
