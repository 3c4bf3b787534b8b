#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LoadingScene.h"
#include "app/SceneNames.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "impressions/ImpressionsScene.h"
#include "impressions/ImpressionsSceneController.h"
#include "protocol/HexText.h"
#include "sim/Faults.h"
#include "tests/support/LongLivedApp.h"

namespace impressionstest {

using Game = kelvan::ImpressionsSceneController;
using State = Game::GameState;

// The app as the Impressions scene meets it: the long-lived app with the virtual toy connected,
// and the game, games menu and loading scenes.
struct ImpressionsFixture : ::testing::Test, testsupport::LongLivedApp {
    Game* controller = nullptr;

    ImpressionsFixture() {
        engine.RegisterScene(std::string(kelvan::SceneNames::ImpressionsScene),
                             &kelvan::BuildImpressionsScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::LoadingScene),
                             &kelvan::BuildLoadingScene);
        // The games menu itself is not under test: an empty scene of that name will do.
        engine.RegisterScene(std::string(kelvan::SceneNames::PlayMenuScene),
                             [](engine::Engine&) {});
        engine.StepFrames(1);
    }

    // Connects the toy, loads the game and runs its first frames, the instructions showing.
    void Enter(bool withToy = true) {
        if (withToy) {
            ConnectToy();
            if (HasFatalFailure()) return;
            engine.StepSeconds(0.5);
        }
        engine.LoadScene(kelvan::SceneNames::ImpressionsScene);
        engine.StepFrames(2);
        controller = engine.FindObjectOfType<Game>();
        ASSERT_NE(controller, nullptr);
    }
    // Enters and closes the instructions: the first question is on its way.
    void Start() {
        Enter();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ui.Click("OnCloseInstructionsButtonClicked"));
    }

    // Steps until the state is reached, at most the seconds given.
    bool StepUntil(State wanted, double atMost = 30) {
        for (double t = 0; t < atMost; t += 1.0 / 60) {
            if (controller->state == wanted) return true;
            engine.StepFrames(1);
        }
        return controller->state == wanted;
    }
    bool StepUntilShown(const std::string& name, double atMost = 15) {
        for (double t = 0; t < atMost; t += 1.0 / 60) {
            if (ui.IsActive(name)) return true;
            engine.StepFrames(1);
        }
        return ui.IsActive(name);
    }
    // Waits for the options and presses the right one or a wrong one.
    void Answer(bool right) {
        ASSERT_TRUE(StepUntil(State::WaitForUserSelection)) << "no options came";
        const int option =
            right ? controller->randomImpressionIdx : (controller->randomImpressionIdx + 1) % 4;
        ASSERT_TRUE(ui.Click("OnOptionButtonClicked" + std::to_string(option)));
    }

    // Nothing the toy says reaches the phone any more.
    void MuteToy() {
        sim::FaultSettings faults;
        faults.dropProbability = 1.0;
        world->ConfigureFaults(faults);
    }

    std::size_t Mark() const { return central->writes.size(); }
    int CountSince(std::size_t mark, const std::string& hex) const {
        int n = 0;
        for (std::size_t i = mark; i < central->writes.size(); ++i)
            n += kelvan::FormatHexBytes(central->writes[i].bytes) == hex ? 1 : 0;
        return n;
    }
    std::vector<std::string> VoiceSince(std::size_t first) const {
        std::vector<std::string> out;
        for (std::size_t i = first; i < audio->calls().size(); ++i)
            if (audio->calls()[i].channel == "VO") out.push_back(audio->calls()[i].clip);
        return out;
    }
};

}  // namespace impressionstest
