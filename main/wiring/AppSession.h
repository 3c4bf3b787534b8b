#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioRunner.h"
#include "scenario/TraceWriter.h"

namespace backends {
class DesktopAnalyticsClient;
class FfmpegVideoPlayerFactory;
class FixedLengthVideoPlayerFactory;
class SdlPictureTextures;
}  // namespace backends
namespace platform {
class BleCentral;
}
namespace sim {
class VirtualWorld;
}

namespace kelvan {

struct AppOptions;
class DeviceLogTrace;
class RealtimePacer;
class SessionRecorder;
class ToyMotionTrace;
class TraceObservers;
class TracingAnalyticsClient;
class TracingBrowser;
class TracingCentral;

// The session of the app, headless or behind the window (DesktopSession): the engine with
// every scene registered, its platform services, the toy behind its central (the virtual toy or
// BlueZ), the desktop's analytics client (its queue file in the data folder) and the trace
// observers. The starting scene loads with the first frame.
class AppSession {
  public:
    // Recorded: sound and videos only keep time, so runs are repeatable and traced. Played:
    // sound through the mixer and videos decoded from their files, for a person at a window.
    enum class Media { Recorded, Played };
    // Who runs the app. Scenario: permissions are answered by the script and links only
    // traced. Person: the desktop's own permissions (all granted) and xdg-open for links.
    enum class Operator { Scenario, Person };

    // How long the end of a session waits for queued analytics records to upload.
    static constexpr std::chrono::seconds UPLOAD_GRACE_AT_EXIT{3};

    AppSession(const AppOptions& options, std::ostream& trace, Media media = Media::Recorded,
               Operator who = Operator::Scenario);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // 0 when every step passed, 1 at the first that failed.
    int Run(const std::vector<scenario::Step>& steps);
    // How a scenario step lays the frame out before it presses a link (the window's drawing).
    void SetLayOut(std::function<void()> layOut);
    engine::Engine& engine() { return engine_; }
    // After each frame of a person's session in the window (a scenario's frames are followed
    // by the session itself).
    void AfterWindowFrame();
    // The recorder of --record, or nullptr.
    SessionRecorder* recorder() { return recorder_.get(); }
    sim::VirtualWorld& world() { return *world_; }
    // The decoding video players of a Played session (the renderer draws their frames), else
    // nullptr.
    const backends::FfmpegVideoPlayerFactory* playedVideos() const { return playedVideos_; }
    // The timed video players of a Recorded session (a picture of the window shows their files'
    // frames at their times), else nullptr.
    const backends::FixedLengthVideoPlayerFactory* recordedVideos() const {
        return recordedVideos_;
    }

    // The pictures made at run time (camera frames, photos, thumbnails) that images show.
    backends::SdlPictureTextures* pictures() const { return pictures_; }

  private:
    // The settings file, and what the desktop serves instead of the headless services: played
    // sound and videos, the analytics client, its permissions and browser for a person.
    void ProvideDesktopServices(const std::filesystem::path& dataDir, Media media, Operator who);
    // The toy's central inside the one that reports to the trace.
    std::unique_ptr<platform::BleCentral> Traced(std::unique_ptr<platform::BleCentral> toyCentral);

    engine::Engine engine_;
    scenario::TraceWriter trace_;
    std::unique_ptr<DeviceLogTrace> deviceLog_;
    std::shared_ptr<sim::VirtualWorld> world_;
    std::unique_ptr<TraceObservers> observers_;
    std::unique_ptr<ToyMotionTrace> toyMotion_;
    std::unique_ptr<std::ofstream> recordFile_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<scenario::ScenarioWorld> scenarioWorld_;
    std::unique_ptr<RealtimePacer> pacer_;
    std::unique_ptr<scenario::ScenarioRunner> runner_;
    TracingCentral* central_ = nullptr;
    TracingAnalyticsClient* analytics_ = nullptr;
    TracingBrowser* browser_ = nullptr;
    backends::DesktopAnalyticsClient* uploader_ = nullptr;
    const backends::FfmpegVideoPlayerFactory* playedVideos_ = nullptr;
    const backends::FixedLengthVideoPlayerFactory* recordedVideos_ = nullptr;
    backends::SdlPictureTextures* pictures_ = nullptr;
};

}  // namespace kelvan
