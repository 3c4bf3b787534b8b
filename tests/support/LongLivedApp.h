#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "audio/AudioManager.h"
#include "backends/headless/MemorySettingsStore.h"
#include "backends/headless/RecordingAnalyticsClient.h"
#include "backends/headless/RecordingAudioOutput.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/testing/UiDriver.h"
#include "main/kit/HeadlessPlatform.h"
#include "sim/VirtualWorld.h"
#include "tests/support/CoreSingletonsReset.h"
#include "tests/support/RecordingCentral.h"
#include "toylink/BLEManager.h"

namespace testsupport {

// The app as a scene past pairing meets it: the headless platform (no videos) with the virtual
// toy behind a recording central, and the long-lived state keeper, audio manager and link, the
// link scanning whenever it has started. It notes every device-log line and every scene that
// loads, with its game time. The fixture adds its scenes and runs the first frame.
struct LongLivedApp {
    CoreSingletonsReset reset;
    std::vector<std::string> deviceLog;
    engine::ScopedSubscription logSubscription{
        engine::Debug::MessageReceived(),
        [this](engine::LogLevel, const std::string& line) { deviceLog.push_back(line); }};
    engine::Engine engine;
    engine::testing::UiDriver ui{engine};
    std::shared_ptr<sim::VirtualWorld> world = std::make_shared<sim::VirtualWorld>();
    backends::MemorySettingsStore* settings = nullptr;
    backends::RecordingAudioOutput* audio = nullptr;
    backends::RecordingAnalyticsClient* analytics = nullptr;
    RecordingCentral* central = nullptr;
    kelvan::BLEManager* link = nullptr;
    kelvan::GameManager* game = nullptr;
    std::vector<std::pair<double, std::string>> scenes;
    engine::ScopedSubscription sceneSubscription{
        engine.sceneLoaded, [this](const engine::Scene& scene, engine::LoadSceneMode) {
            scenes.emplace_back(Now(), scene.name());
        }};

    LongLivedApp() {
        const auto platform = kelvan::HeadlessPlatform::Provide(
            engine,
            {.videos = false, .world = world, .wrapCentral = kelvan::WrapIn(engine, central)});
        settings = platform.settings;
        audio = platform.audio;
        analytics = platform.analytics;
        game = &Survivor("GameManager").AddComponent<kelvan::GameManager>();
        Survivor("AudioManager").AddComponent<kelvan::AudioManager>();
        link = &Survivor("BLEManager").AddComponent<kelvan::BLEManager>();
        link->OKStartingBLECallback = [this] { link->StartScanningForToy(); };
    }
    LongLivedApp(const LongLivedApp&) = delete;
    LongLivedApp& operator=(const LongLivedApp&) = delete;

    // An object that outlives scene changes.
    engine::GameObject& Survivor(const std::string& name) {
        auto& object = engine.CreateObject(name);
        engine.DontDestroyOnLoad(object);
        return object;
    }

    double Now() const { return engine.time().timeAsDouble; }

    // Starts the link and steps until the virtual toy is connected, at most 600 frames.
    void ConnectToy() {
        link->StartBLE();
        for (int frame = 0; frame < 600 && !link->IsConnectedToToy(); ++frame)
            engine.StepFrames(1);
        ASSERT_TRUE(link->IsConnectedToToy()) << "the virtual toy did not connect";
    }

    bool Logged(const std::string& line) const {
        for (const auto& l : deviceLog)
            if (l == line) return true;
        return false;
    }
};

}  // namespace testsupport
