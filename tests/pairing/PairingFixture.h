#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Loader.h"
#include "app/LoadingScene.h"
#include "app/SceneKit.h"
#include "audio/AudioIds.h"
#include "backends/headless/MemorySettingsStore.h"
#include "backends/headless/RecordingAnalyticsClient.h"
#include "backends/headless/RecordingAudioOutput.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "main/kit/HeadlessPlatform.h"
#include "pairing/PairingScene.h"
#include "pairing/PairingSceneController.h"
#include "protocol/Commands.h"
#include "tests/support/CoreSingletonsReset.h"
#include "tests/support/HandPlayedCentral.h"
#include "toylink/BLEManager.h"

namespace pairingtest {

using kelvan::pairingState;
using testsupport::HandFlippedAdapter;
using testsupport::HandPlayedCentral;
using Packet = std::vector<std::uint8_t>;

// The device log lines written while it lives.
class LogLines {
  public:
    bool Has(std::string_view text) const { return Count(text) > 0; }
    int Count(std::string_view text) const {
        return static_cast<int>(std::count(lines_.begin(), lines_.end(), text));
    }
    bool HasStartingWith(std::string_view prefix) const {
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& line) { return line.starts_with(prefix); });
    }
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    engine::ScopedSubscription subscription_{
        engine::Debug::MessageReceived(),
        [this](engine::LogLevel, const std::string& text) { lines_.push_back(text); }};
};

// A scene of its own name with a full-screen background and one button in the middle, for the
// scenes the pairing controller sends the user to.
inline void BuildStandInScene(engine::Engine& engine) {
    engine.CreateObject("Loader").AddComponent<kelvan::Loader>();
    auto& canvas = kelvan::SceneKit::Canvas(engine, "StandInCanvas");
    kelvan::SceneKit::Panel(canvas, "Background", "Sprites/StandIn/Background");
    kelvan::SceneKit::Button(canvas, "SceneButton", "Sprites/StandIn/Button", {0, 0}, {400, 160});
}

// An engine with every platform service the pairing scene uses but the Bluetooth ones, the real
// pairing and loading scenes, and stand-ins for the scenes the pairing controller moves to.
struct PairingEngine {
    testsupport::CoreSingletonsReset coreReset;
    LogLines log;
    engine::Engine engine;
    backends::MemorySettingsStore* settings = nullptr;
    backends::RecordingAudioOutput* audio = nullptr;
    backends::RecordingAnalyticsClient* analytics = nullptr;
    engine::testing::UiDriver ui{engine};
    std::vector<std::string> scenesLoaded;
    engine::ScopedSubscription sceneWatch;

    PairingEngine() {
        engine.screen().width = 1920;
        engine.screen().height = 1080;
        const auto platform = kelvan::HeadlessPlatform::Provide(
            engine, {.permissions = false, .videos = false, .toy = std::nullopt});
        settings = platform.settings;
        audio = platform.audio;
        analytics = platform.analytics;
        engine.RegisterScene("PairingScene", &kelvan::BuildPairingScene);
        engine.RegisterScene("LoadingScene", &kelvan::BuildLoadingScene);
        for (const char* name : {"SplashScene", "MainMenuScene", "SettingsScene",
                                 "BuddyControlScene", "PhotoboothScene", "UnderTheHoodScene"})
            engine.RegisterScene(name, &BuildStandInScene);
        sceneWatch = engine::ScopedSubscription(
            engine.sceneLoaded, [this](const engine::Scene& scene, engine::LoadSceneMode) {
                scenesLoaded.push_back(scene.name());
            });
    }

    // The splash scene, with the pairing scene laid over it and started.
    void OpenPairingOverSplash() {
        engine.LoadScene("SplashScene");
        engine.StepFrames(1);
        engine.LoadScene("PairingScene", engine::LoadSceneMode::Additive);
        engine.StepFrames(2);
    }

    kelvan::PairingSceneController& controller() const {
        return *engine.FindObjectOfType<kelvan::PairingSceneController>(true);
    }
    kelvan::BLEManager& link() const { return *engine.FindObjectOfType<kelvan::BLEManager>(true); }

    double Now() const { return engine.time().timeAsDouble; }
    std::string ActiveScene() const {
        const engine::Scene* active = engine.GetActiveScene();
        return active ? active->name() : std::string();
    }
    // Whether the first object of that name, active or not, is shown.
    bool Shown(std::string_view name) const {
        const auto found = engine.FindAll(name, true);
        return !found.empty() && found.front()->activeInHierarchy();
    }
    // The names of the objects named "...Popup" that are shown.
    std::vector<std::string> ShownPopups() const {
        std::vector<std::string> shown;
        engine.ForEachObject([&](engine::GameObject& o) {
            if (o.name().ends_with("Popup") && o.activeInHierarchy()) shown.push_back(o.name());
        });
        return shown;
    }

    // Every sound played since the last clear, as "CHANNEL clip".
    std::vector<std::string> Played() const {
        std::vector<std::string> played;
        for (const auto& call : audio->calls())
            if (call.action == backends::AudioAction::Play)
                played.push_back(call.channel + " " + call.clip);
        return played;
    }
    int PlayedCount(std::string_view sound) const {
        const auto played = Played();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    std::vector<std::string> EventsSent() const {
        std::vector<std::string> names;
        for (const auto& call : analytics->TaggedEvents())
            names.push_back(call.name);
        return names;
    }

    // Steps frames until the predicate holds, at most limit seconds; false if it never did.
    bool StepUntil(const std::function<bool()>& done, double limit) {
        const double end = Now() + limit;
        while (!done()) {
            if (Now() >= end) return false;
            engine.StepFrames(1);
        }
        return true;
    }
};

// The pairing scene over a link whose plug-in the test plays by hand.
struct HandPlayedPairing : ::testing::Test, PairingEngine {
    HandPlayedCentral* central = nullptr;
    HandFlippedAdapter* adapter = nullptr;

    HandPlayedPairing() {
        central = &engine.platform().Emplace<platform::BleCentral, HandPlayedCentral>(engine);
        adapter = &engine.platform().Emplace<platform::BluetoothAdapter, HandFlippedAdapter>();
    }

    // The toy is found, offers its characteristics and the subscription delay passes: link up.
    void ConnectToy() {
        central->ReportToy();
        central->DiscoverToy();
        engine.StepSeconds(kelvan::BLEManager::SUBSCRIBE_DELAY);
        ASSERT_TRUE(link().IsConnectedToToy());
    }
    void AnswerAuthentication(std::uint8_t status) { central->Notify({4, status}); }
    // Up, checked, and accepted by the toy.
    void ConnectAcceptedToy() {
        ConnectToy();
        engine.StepSeconds(1.0);
        AnswerAuthentication(1);
        engine.StepFrames(1);
    }
    Packet AuthenticationRequest(kelvan::BLECodes::AuthenticationRequestType type) const {
        return kelvan::Commands::SendAuthenticationRequest(static_cast<std::uint8_t>(type),
                                                           link().GetAuthenticationID());
    }
    static Packet Greeting() {
        const auto packet = kelvan::Commands::PlaySequence(
            static_cast<std::uint8_t>(kelvan::BLECodes::SequenceType::HIGH_LEVEL), 194);
        return Packet(packet.span().begin(), packet.span().end());
    }
    // The toy reports that one of its high-level sequences has ended.
    void SequenceEnded(std::uint16_t id) {
        central->Notify(
            {23, 1, static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>(id >> 8)});
    }
    void Gesture(std::uint8_t byte1, std::uint8_t byte2 = 0) { central->Notify({2, byte1, byte2}); }
};

}  // namespace pairingtest
