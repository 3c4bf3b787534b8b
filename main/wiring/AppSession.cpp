#include "main/wiring/AppSession.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/BallGamesDebug.h"
#include "backends/common/FolderAssetReader.h"
#include "backends/desktop/DefaultDataFolder.h"
#include "backends/desktop/DesktopPermissions.h"
#include "backends/desktop/FileSettingsStore.h"
#include "backends/desktop/XdgBrowser.h"
#include "backends/desktop/analytics/DesktopAnalyticsClient.h"
#include "backends/desktop/mail/CurlMailSender.h"
#include "backends/headless/FixedLengthVideoPlayer.h"
#include "backends/headless/RecordingBrowser.h"
#include "backends/sdl/FfmpegVideoPlayerFactory.h"
#include "backends/sdl/SdlAudioOutput.h"
#include "core/exceptions/ExceptionHandlingService.h"
#include "engine/Log.h"
#include "main/AppOptions.h"
#include "main/kit/HeadlessPlatform.h"
#include "main/wiring/AppScenes.h"
#include "main/wiring/BluezScenarioWorld.h"
#include "main/wiring/CoreScreensOnStart.h"
#include "main/wiring/DeviceLogTrace.h"
#include "main/wiring/LegalDocumentsAddress.h"
#include "main/wiring/PhotoAndCatalogueServices.h"
#include "main/wiring/RealtimePacer.h"
#include "main/wiring/SessionRecorder.h"
#include "main/wiring/SimScenarioWorld.h"
#include "main/wiring/StartSceneOpener.h"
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
    engine_.resources().SetReader(std::make_unique<backends::FolderAssetReader>(AssetsDirs()));

    sim::WorldSettings worldSettings;
    worldSettings.seed = options.seed;
    worldSettings.toyFolder =
        options.toyState.empty() ? dataDir / "virtual-toy" : fs::path(options.toyState);
    world_ = std::make_shared<sim::VirtualWorld>(worldSettings);

    // The headless services; what a person at the window gets instead is the desktop's own.
    HeadlessPlatform::Options headless;
    headless.settings = false;   // in the data folder
    headless.analytics = false;  // the desktop's client
    headless.audio = headless.videos = media == Media::Recorded;
    // A Linux desktop asks nothing before Bluetooth LE scans; a scenario plays a phone's answers.
    headless.permissions = who == Operator::Scenario;
    headless.deviceId = options.deviceId;
    headless.language = options.language;
    headless.permissionsFile = dataDir / "permissions";
    // The toy: the virtual one in this process, or one reached over BlueZ (a real toy, or the
    // fake BlueZ's virtual toy for tests).
    headless.toy = options.toy;
    headless.world = world_;
    headless.adapter = options.adapter;
    headless.wrapCentral = [this](std::unique_ptr<platform::BleCentral> toyCentral) {
        return Traced(std::move(toyCentral));
    };
    const HeadlessPlatform provided = HeadlessPlatform::Provide(engine_, std::move(headless));
    recordedVideos_ = provided.videos;
    if (provided.videos) {
        // About 20 s of tutorial and a 3 s surface clip, as the app's own videos.
        provided.videos->SetVideo("Video/TutorialVideo", {600, 30.0, 0.05});
        provided.videos->SetVideo("Video/SurfaceVideo", {90, 30.0, 0.05});
    }
    ProvideDesktopServices(dataDir, media, who);

    observers_ = std::make_unique<TraceObservers>(engine_, trace_, provided.audio);
    scenarioWorld_ = std::make_unique<SimScenarioWorld>(world_, provided.permissions);
    if (options.toy == ToyBackend::Bluez)
        scenarioWorld_ = std::make_unique<BluezScenarioWorld>(std::move(scenarioWorld_));
    if (!options.record.empty()) {
        recordFile_ = std::make_unique<std::ofstream>(options.record, std::ios::trunc);
        if (!*recordFile_) throw std::runtime_error("cannot write the recording " + options.record);
        recorder_ = std::make_unique<SessionRecorder>(engine_, *recordFile_);
        scenarioWorld_ =
            std::make_unique<RecordingScenarioWorld>(std::move(scenarioWorld_), *recorder_);
        // A person's desktop reads every permission granted; its replay must too.
        if (who == Operator::Person) recorder_->Between({{"permission", "granted"}});
    }
    runner_ = std::make_unique<scenario::ScenarioRunner>(engine_, *scenarioWorld_, trace_);
    if (options.realtime) pacer_ = std::make_unique<RealtimePacer>(engine_.FixedStep());
    toyMotion_ = std::make_unique<ToyMotionTrace>(world_, trace_);
    runner_->afterFrame = [this] {
        observers_->AfterFrame();
        deviceLog_->AfterFrame();
        toyMotion_->AfterFrame(engine_.time().timeAsDouble);
        if (pacer_) pacer_->AfterFrame();
        if (recorder_) recorder_->AfterFrame();
    };

    if (options.ballDebug) BallGamesDebug::SetForThisRun(engine_, true);
    RegisterAppScenes(engine_);
    ProvideLegalDocumentsAddress(engine_);
    ShowCoreScreensOnStart(engine_, options.showCoreScreens);
    if (!options.startScene.empty() && !engine_.HasScene(options.startScene))
        engine::Debug::LogWarning("There is no scene " + options.startScene.substr(0, 64) +
                                  "; starting as usual.");
    if (!options.startScene.empty() && engine_.HasScene(options.startScene)) {
        RegisterStartSceneOpener(engine_, options.startScene);
        engine_.LoadScene(kStartSceneOpener);
    } else {
        engine_.LoadScene("StartingScene");
    }
}

void AppSession::SetLayOut(std::function<void()> layOut) {
    runner_->layOut = std::move(layOut);
}

void AppSession::ProvideDesktopServices(const fs::path& dataDir, Media media, Operator who) {
    engine_.SetSettingsStore(
        std::make_unique<backends::FileSettingsStore>(backends::SettingsFileIn(dataDir)));
    if (media == Media::Played) {
        engine_.platform().Provide<platform::AudioOutput>(
            std::make_unique<backends::SdlAudioOutput>(engine_.resources()));
        auto videos = std::make_unique<backends::FfmpegVideoPlayerFactory>(
            [this] { return engine_.time().timeAsDouble; }, engine_.resources());
        playedVideos_ = videos.get();
        engine_.platform().Provide<platform::VideoPlayerFactory>(std::move(videos));
    }
    Corvax::Core::ExceptionHandling::ExceptionHandlingService::SetMailSender(
        engine_, std::make_shared<backends::CurlMailSender>());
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
    pictures_ = &ProvidePhotoAndCatalogueServices(engine_, dataDir, who == Operator::Person);
    if (who == Operator::Person)
        engine_.platform().Emplace<platform::Permissions, backends::DesktopPermissions>();
    std::unique_ptr<platform::Browser> browser;
    if (who == Operator::Person)
        browser = std::make_unique<backends::XdgBrowser>();
    else
        browser = std::make_unique<backends::RecordingBrowser>();
    browser_ = &engine_.platform().Emplace<platform::Browser, TracingBrowser>(
        std::move(browser), [this](const std::string& url) {
            if (observers_) observers_->LinkOpened(url);
        });
}

std::unique_ptr<platform::BleCentral> AppSession::Traced(
    std::unique_ptr<platform::BleCentral> toyCentral) {
    auto tracing = std::make_unique<TracingCentral>(
        std::move(toyCentral),
        [this](std::span<const std::uint8_t> p) {
            observers_->PacketWritten(p);
            runner_->PacketWritten(p);
        },
        [this](std::span<const std::uint8_t> p) { observers_->PacketReceived(p); },
        [this](const std::string& error) { observers_->CentralFailed(error); });
    central_ = tracing.get();
    return tracing;
}

void AppSession::AfterWindowFrame() {
    if (recorder_) recorder_->AfterFrame();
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
