#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/LoadingScene.h"
#include "app/SceneNames.h"
#include "backends/headless/RecordingAudioOutput.h"
#include "menus/MainMenuScene.h"
#include "pairing/PairingSceneController.h"
#include "protocol/Packet.h"
#include "tests/support/LongLivedApp.h"

namespace menutest {

inline constexpr const char* kProductPage = "https://kelvan.example/learn";

// "play SFX SFX_ModeEnter", "stop MUSIC": one audio call in a comparable line.
inline std::string Summary(const backends::AudioCall& call) {
    static const char* const kActions[] = {"play", "loop", "stop"};
    std::string text = kActions[static_cast<int>(call.action)];
    text += " " + call.channel;
    if (!call.clip.empty()) text += " " + call.clip;
    return text;
}

// The app as the main menu meets it: the long-lived app with the virtual toy, and the main
// menu and loading scenes. The test plays the pairing scene's part in bringing the link up.
struct MenuFixture : ::testing::Test, testsupport::LongLivedApp {
    kelvan::PairingSceneController* pairing = nullptr;
    engine::GameObject* parentalGate = nullptr;

    MenuFixture() {
        settings->SetString("website.learnAboutToy", kProductPage);
        // Asleep, so that it only holds the parental-gate hand-off; the test pairs the toy.
        auto& pairingObject = Survivor("PairingSceneController");
        pairingObject.SetActive(false);
        pairing = &pairingObject.AddComponent<kelvan::PairingSceneController>();
        parentalGate = &Survivor("parentalGatePopup");
        parentalGate->SetActive(false);
        pairing->parentalGatePopup = parentalGate->weak();
        engine.RegisterScene(std::string(kelvan::SceneNames::MainMenuScene),
                             &kelvan::BuildMainMenuScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::LoadingScene),
                             &kelvan::BuildLoadingScene);
        engine.StepFrames(1);
    }

    // Docks or undocks the toy and waits for the link to hear of it.
    void SetDocked(bool docked) {
        if (docked)
            world->control().Dock();
        else
            world->control().Undock();
        for (int frame = 0; frame < 60 && link->IsDocked() != docked; ++frame)
            engine.StepFrames(1);
        ASSERT_EQ(link->IsDocked(), docked);
    }

    // Loads the main menu and runs its first frame.
    void EnterMenu() {
        engine.LoadScene(kelvan::SceneNames::MainMenuScene);
        engine.StepFrames(1);
        ASSERT_EQ(ActiveScene(), kelvan::SceneNames::MainMenuScene);
    }
    std::string ActiveScene() const {
        const engine::Scene* scene = engine.GetActiveScene();
        return scene ? scene->name() : std::string();
    }

    std::vector<std::string> AudioSince(std::size_t first) const {
        std::vector<std::string> calls;
        for (std::size_t i = first; i < audio->calls().size(); ++i)
            calls.push_back(Summary(audio->calls()[i]));
        return calls;
    }
    // The first play, loop or stop of that summary at or after the time, or a negative time.
    double AudioTime(const std::string& summary, double from = 0.0) const {
        for (const auto& call : audio->calls())
            if (call.time >= from - 1e-9 && Summary(call) == summary) return call.time;
        return -1.0;
    }
    // The screens reported as selected, in order.
    std::vector<std::string> SelectedScreens() const {
        std::vector<std::string> screens;
        for (const auto& event : analytics->TaggedEvents())
            if (event.name == "UI_Screen_Selected")
                for (const auto& [key, value] : event.attributes)
                    if (key == "UI_Screen") screens.push_back(value);
        return screens;
    }
    std::vector<double> WriteTimesOf(const kelvan::Packet& packet) const {
        const auto bytes = packet.span();
        return central->WriteTimesOf({bytes.begin(), bytes.end()});
    }
};

}  // namespace menutest
