#include "main/wiring/AppSession.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "backends/desktop/DefaultDataFolder.h"
#include "backends/desktop/DesktopPermissions.h"
#include "backends/desktop/FileSettingsStore.h"
#include "backends/desktop/XdgBrowser.h"
#include "backends/desktop/analytics/DesktopAnalyticsClient.h"
#include "backends/headless/FixedDeviceInfo.h"
#include "backends/headless/FixedLengthVideoPlayer.h"
#include "backends/headless/RecordingAudioOutput.h"
#include "backends/headless/RecordingBrowser.h"
#include "backends/headless/ScriptedPermissions.h"
#include "backends/sdl/FfmpegVideoPlayerFactory.h"
#include "backends/sdl/SdlAudioOutput.h"
#include "main/AppOptions.h"
#include "main/kit/ToyProvider.h"
#include "main/wiring/AppScenes.h"
#include "main/wiring/BluezScenarioWorld.h"
#include "main/wiring/DeviceLogTrace.h"
#include "main/wiring/RealtimePacer.h"
#include "main/wiring/SimScenarioWorld.h"
#include "main/wiring/ToyMotionTrace.h"
#include "main/wiring/TraceObservers.h"
#include "main/wiring/TracingAnalyticsClient.h"
#include "main/wiring/TracingBrowser.h"
#include "main/wiring/TracingCentral.h"
#include "sim/VirtualWorld.h"

namespace kelvan {

namespace fs = std::filesystem;

namespace {

// The data folder asked for, else the desktop's default, which kelvan-settings finds too; with
// no home folder at all, one in the temporary folder, so the app still runs.
fs::path DataFolder(const AppOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    const fs::path folder = backends::DefaultDataFolder();
    return folder.empty() ? fs::temp_directory_path() / "kelvan" : folder;
}

// What the build made from the recipes, then the committed resources: a picture's built PNG
// must win over its SVG source. KELVAN_ASSETS names one folder holding both instead.
std::vector<fs::path> AssetsDirs() {
    if (const char* assets = std::getenv("KELVAN_ASSETS"); assets && *assets) return {assets};
    return {KELVAN_BUILD_ASSETS_DIR, KELVAN_SOURCE_ASSETS_DIR};
}

}  // namespace

AppSession::AppSession(const AppOptions& options, std::ostream& trace, Media media, Operator who)
    : trace_(trace), deviceLog_(std::make_unique<DeviceLogTrace>(trace_, [this] {
          return engine_.time().timeAsDouble;
      })) {
    const fs::path dataDir = DataFolder(options);
    std::error_code ec;
    fs::create_directories(dataDir, ec);

    engine_.targetFrameRate = options.fps;
    engine_.screen().width = options.screenWidth;
    engine_.screen().height = options.screenHeight;
    engine_.screen().dpi = options.screenDpi;
    engine_.random().Seed(options.seed);
    for (const fs::path& folder : AssetsDirs())
        engine_.resources().AddFolder(folder);
    engine_.SetSettingsStore(
        std::make_unique<backends::FileSettingsStore>(backends::SettingsFileIn(dataDir)));
    engine_.platform().Provide<platform::DeviceInfo>(
        std::make_unique<backends::FixedDeviceInfo>(options.deviceId, options.language));

    sim::WorldSettings worldSettings;
    worldSettings.seed = options.seed;
    worldSettings.toyFolder =
        options.toyState.empty() ? dataDir / "virtual-toy" : fs::path(options.toyState);
    world_ = std::make_shared<sim::VirtualWorld>(worldSettings);

    const auto clock = [this] { return engine_.time().timeAsDouble; };
    backends::RecordingAudioOutput* recordedAudio = nullptr;
    if (media == Media::Played) {
        engine_.platform().Provide<platform::AudioOutput>(
            std::make_unique<backends::SdlAudioOutput>(engine_.resources()));
        auto videos =
            std::make_unique<backends::FfmpegVideoPlayerFactory>(clock, engine_.resources());
        playedVideos_ = videos.get();
        engine_.platform().Provide<platform::VideoPlayerFactory>(std::move(videos));
    } else {
        recordedAudio =
            &engine_.platform().Emplace<platform::AudioOutput, backends::RecordingAudioOutput>(
                clock);
        auto videos = std::make_unique<backends::FixedLengthVideoPlayerFactory>(clock);
        // About 20 s of tutorial and a 3 s surface clip, as the app's own videos.
        videos->SetVideo("Video/TutorialVideo", {600, 30.0, 0.05});
        videos->SetVideo("Video/SurfaceVideo", {90, 30.0, 0.05});
        engine_.platform().Provide<platform::VideoPlayerFactory>(std::move(videos));
    }
    backends::AnalyticsUploadOptions uploads;
    uploads.postToMainThread = [this](std::function<void()> work) {
        engine_.mainThread().Post(std::move(work));
    };
    auto desktopAnalytics = std::make_unique<backends::DesktopAnalyticsClient>(dataDir, uploads);
    uploader_ = desktopAnalytics.get();
    analytics_ = &engine_.platform().Emplace<platform::AnalyticsClient, TracingAnalyticsClient>(
        std::move(desktopAnalytics),
        [this](std::string_view name, const platform::AnalyticsAttributes& attributes) {
            if (observers_) observers_->AnalyticsEvent(name, attributes);
        });
    // A Linux desktop asks nothing before Bluetooth LE scans; a scenario plays a phone's answers.
    backends::ScriptedPermissions* scriptedPermissions = nullptr;
    if (who == Operator::Person)
        engine_.platform().Emplace<platform::Permissions, backends::DesktopPermissions>();
    else
        scriptedPermissions =
            &engine_.platform().Emplace<platform::Permissions, backends::ScriptedPermissions>(
                engine_, dataDir / "permissions");
    std::unique_ptr<platform::Browser> browser;
    if (who == Operator::Person)
        browser = std::make_unique<backends::XdgBrowser>();
    else
        browser = std::make_unique<backends::RecordingBrowser>();
    browser_ = &engine_.platform().Emplace<platform::Browser, TracingBrowser>(
        std::move(browser), [this](const std::string& url) {
            if (observers_) observers_->LinkOpened(url);
        });
    observers_ = std::make_unique<TraceObservers>(engine_, trace_, recordedAudio);
    scenarioWorld_ = std::make_unique<SimScenarioWorld>(world_, scriptedPermissions);
    if (options.toy == ToyBackend::Bluez)
        scenarioWorld_ = std::make_unique<BluezScenarioWorld>(std::move(scenarioWorld_));
    runner_ = std::make_unique<scenario::ScenarioRunner>(engine_, *scenarioWorld_, trace_);
    // The toy: the virtual one in this process, or one reached over BlueZ (a real toy, or the
    // fake BlueZ's virtual toy for tests).
    ProvideToy(engine_, options.toy, world_, options.adapter,
               [this](std::unique_ptr<platform::BleCentral> toyCentral) {
                   auto tracing = std::make_unique<TracingCentral>(
                       std::move(toyCentral),
                       [this](std::span<const std::uint8_t> p) {
                           observers_->PacketWritten(p);
                           runner_->PacketWritten(p);
                       },
                       [this](std::span<const std::uint8_t> p) { observers_->PacketReceived(p); },
                       [this](const std::string& error) { observers_->CentralFailed(error); });
                   central_ = tracing.get();
                   return std::unique_ptr<platform::BleCentral>(std::move(tracing));
               });
    if (options.realtime) pacer_ = std::make_unique<RealtimePacer>(engine_.FixedStep());
    toyMotion_ = std::make_unique<ToyMotionTrace>(world_, trace_);
    runner_->afterFrame = [this] {
        observers_->AfterFrame();
        deviceLog_->AfterFrame();
        toyMotion_->AfterFrame(engine_.time().timeAsDouble);
        if (pacer_) pacer_->AfterFrame();
    };

    RegisterAppScenes(engine_);
    engine_.LoadScene("StartingScene");
}

AppSession::~AppSession() {
    engine_.Quit();
    // Whoever reports into the trace stops before the observers go.
    central_->StopReporting();
    analytics_->StopReporting();
    browser_->StopReporting();
    runner_->afterFrame = nullptr;
    observers_.reset();
    // The app's last events were just queued: give them their upload before the client stops.
    uploader_->FinishUploads(UPLOAD_GRACE_AT_EXIT);
}

int AppSession::Run(const std::vector<scenario::Step>& steps) {
    return runner_->Run(steps);
}

}  // namespace kelvan
