#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Weak.h"
#include "platform/AnalyticsClient.h"

namespace engine {
class Component;
class Engine;
class GameObject;
}  // namespace engine
namespace backends {
class RecordingAudioOutput;
}  // namespace backends

namespace kelvan {

namespace scenario {
class TraceWriter;
}

// Writes what the app does into the scenario trace: packets, scenes, popups, sounds, analytics
// events, the link log and the right answer of each Impressions question.
class TraceObservers {
  public:
    TraceObservers(engine::Engine& engine, scenario::TraceWriter& trace,
                   backends::RecordingAudioOutput* audio);
    ~TraceObservers();
    TraceObservers(const TraceObservers&) = delete;
    TraceObservers& operator=(const TraceObservers&) = delete;

    void PacketWritten(std::span<const std::uint8_t> packet);
    void PacketReceived(std::span<const std::uint8_t> packet);
    // The Bluetooth LE central reported a failure, e.g. "Failed to write characteristic".
    void CentralFailed(const std::string& error);
    void AnalyticsEvent(std::string_view name, const platform::AnalyticsAttributes& attributes);
    void LinkOpened(const std::string& url);
    // Looks for popups that appeared or went away, and for the link to listen to.
    void AfterFrame();

  private:
    double Now() const;
    void Popups();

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
    engine::SubscriptionId sceneSubscription_ = 0;
    engine::SubscriptionId audioSubscription_ = 0;
    engine::SubscriptionId linkSubscription_ = 0;
    engine::SubscriptionId impressionSubscription_ = 0;
    engine::Weak<engine::Component> link_;
    std::map<const engine::GameObject*, Watched> popups_;
    std::map<std::string, int> popupNames_;  // how many watched objects bear each name
};

}  // namespace kelvan
