#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/LoadingScene.h"
#include "app/SceneNames.h"
#include "backends/headless/RecordingAudioOutput.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "games/FindTheBallController.h"
#include "games/FindTheBallLogic.h"
#include "games/FindTheBallScene.h"
#include "games/GenericBallLogic.h"
#include "protocol/Commands.h"
#include "protocol/HexText.h"
#include "tests/support/LongLivedApp.h"

namespace findtheballtest {

// Keeps the toy's squeak answer from ever reaching the game, as with a toy that never answers.
class SilenceSqueakAnswer : public engine::Component {
  protected:
    void Update(float) override { Clear(); }
    void LateUpdate() override { Clear(); }

  private:
    void Clear() {
        if (auto* link = engine().FindObjectOfType<kelvan::BLEManager>(true))
            link->Global_SqueakFlag = false;
    }
};

// The app as the Find the Ball scene meets it: the long-lived app with the virtual toy (not
// connected unless the test connects it), the game scene, the loading scene and an empty games
// menu to go back to.
struct FindTheBallSceneFixture : ::testing::Test, testsupport::LongLivedApp {
    using Controller = kelvan::FindTheBallController;
    kelvan::FindTheBallController* controller = nullptr;
    kelvan::FindTheBallLogic* logic = nullptr;

    FindTheBallSceneFixture() {
        engine.RegisterScene(std::string(kelvan::SceneNames::FindTheBallScene),
                             &kelvan::BuildFindTheBallScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::LoadingScene),
                             &kelvan::BuildLoadingScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::PlayMenuScene),
                             [](engine::Engine&) {});
        engine.StepFrames(1);
    }

    void Enter() {
        engine.LoadScene(kelvan::SceneNames::FindTheBallScene);
        engine.StepFrames(2);
        controller = engine.FindObjectOfType<kelvan::FindTheBallController>();
        logic = engine.FindObjectOfType<kelvan::FindTheBallLogic>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(logic, nullptr);
    }
    kelvan::GenericBallLogic& Shared() { return *kelvan::GenericBallLogic::Instance(engine); }

    void CloseInstructions() {
        ASSERT_TRUE(ui.Click("OnCloseInstructionsButtonClicked"));
        engine.StepFrames(1);
    }
    // The toy reports an infrared reading: the ball is shown to it.
    void ShowBall() {
        link->IRStateReceived = true;
        link->_IRLeft = link->_IRRight = true;
        engine.StepFrames(1);
    }
    // Through the instructions and the ball check to a running search.
    void StartGame() {
        Enter();
        if (HasFatalFailure()) return;
        CloseInstructions();
        ShowBall();
        ASSERT_EQ(controller->ShownCenterImage(), "PlaceBall");
        ASSERT_TRUE(ui.Click("OnStartButtonPressed"));
        engine.StepFrames(1);
        ASSERT_EQ(controller->ShownCenterImage(), "Search");
    }

    std::vector<std::string> Clock() const {
        return {controller->minutesToPlayGO->text, controller->secondsToPlayGO->text,
                controller->fractionToPlayGO->text};
    }

    // "play SFX_LOOP SFX_CountDown": the audio calls since the mark.
    std::vector<std::string> AudioSince(std::size_t first) const {
        static const char* const kActions[] = {"play", "loop", "stop"};
        std::vector<std::string> calls;
        for (std::size_t i = first; i < audio->calls().size(); ++i) {
            const auto& call = audio->calls()[i];
            std::string text = kActions[static_cast<int>(call.action)];
            text += " " + call.channel;
            if (!call.clip.empty()) text += " " + call.clip;
            calls.push_back(text);
        }
        return calls;
    }
    int CountAudio(std::size_t first, const std::string& summary) const {
        int n = 0;
        for (const std::string& call : AudioSince(first))
            n += call == summary ? 1 : 0;
        return n;
    }
    // The "Ball_Found" values of the Find the Ball results sent so far.
    std::vector<std::string> Results() const {
        std::vector<std::string> found;
        for (const auto& event : analytics->TaggedEvents())
            if (event.name == "FindTheBall_Mode_Played")
                for (const auto& [key, value] : event.attributes)
                    if (key == "Ball_Found") found.push_back(value);
        return found;
    }

    std::size_t Mark() const { return central->writes.size(); }
    int CountSince(std::size_t mark, const kelvan::Packet& packet) const {
        const auto bytes = packet.span();
        int n = 0;
        for (std::size_t i = mark; i < central->writes.size(); ++i)
            n += std::equal(bytes.begin(), bytes.end(), central->writes[i].bytes.begin(),
                            central->writes[i].bytes.end())
                     ? 1
                     : 0;
        return n;
    }
};

}  // namespace findtheballtest
