#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/LoadingScene.h"
#include "app/SceneNames.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "games/HotAndColdController.h"
#include "games/HotAndColdLogic.h"
#include "games/HotAndColdScene.h"
#include "protocol/Commands.h"
#include "protocol/HexText.h"
#include "sim/Room.h"
#include "tests/support/LongLivedApp.h"

namespace hotandcoldtest {

// The app as the Hot and Cold scene meets it: the long-lived app with the virtual toy
// connected, the scene itself and the loading scene. Frames last 1/16 s, which floats add up
// exactly, so the scene's waits and the pulse's half periods end on a frame.
struct HotAndColdSceneFixture : ::testing::Test, testsupport::LongLivedApp {
    static constexpr int FPS = 16;
    // Half a metre ahead of the toy where it starts, and in the gap behind the sofa.
    static constexpr sim::Vec2 kInView{1.5, 1.5};
    static constexpr sim::Vec2 kHidden{1.0, 2.93};

    kelvan::HotAndColdController* controller = nullptr;
    kelvan::HotAndColdLogic* logic = nullptr;
    // The sounds played before the start button was pressed.
    std::size_t beforeStart = 0;

    HotAndColdSceneFixture() {
        engine.targetFrameRate = FPS;
        engine.RegisterScene(std::string(kelvan::SceneNames::HotAndColdScene),
                             &kelvan::BuildHotAndColdScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::LoadingScene),
                             &kelvan::BuildLoadingScene);
        // The games menu itself is not under test: an empty scene of that name will do.
        engine.RegisterScene(std::string(kelvan::SceneNames::PlayMenuScene),
                             [](engine::Engine&) {});
        engine.StepFrames(1);
    }

    // Connects the toy, opens the scene and closes its instructions.
    void Enter() {
        ConnectToy();
        if (HasFatalFailure()) return;
        engine.StepSeconds(0.5);
        engine.LoadScene(kelvan::SceneNames::HotAndColdScene);
        engine.StepFrames(2);
        controller = engine.FindObjectOfType<kelvan::HotAndColdController>();
        logic = engine.FindObjectOfType<kelvan::HotAndColdLogic>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(logic, nullptr);
        ASSERT_TRUE(ui.Click("OnCloseInstructionsButtonClicked"));
    }

    // The ball held up in front of the toy for the ball check, then hidden behind the sofa,
    // out of the toy's sight, and the start button pressed.
    void StartGame() {
        world->control().MoveBall(kInView);
        for (int frame = 0; frame < 3 * FPS && !controller->IsCenterImageShown("PlaceBall");
             ++frame)
            engine.StepFrames(1);
        ASSERT_TRUE(controller->IsCenterImageShown("PlaceBall")) << "the toy's reports never came";
        world->control().MoveBall(kHidden);
        beforeStart = AudioMark();
        ASSERT_TRUE(ui.Click("OnStartButtonPressed"));
    }

    // Steps until the prompt shows, at most the given seconds; the frames it took.
    int UntilPrompt(double atMost = 7) {
        int frames = 0;
        while (!controller->IsCenterImageShown("Where") && frames < atMost * FPS) {
            engine.StepFrames(1);
            ++frames;
        }
        return frames;
    }

    void Seconds(double seconds) { engine.StepFrames(static_cast<int>(seconds * FPS + 0.5)); }

    engine::Button& Hot() const { return *controller->hotButton.get(); }
    engine::Button& Cold() const { return *controller->coldButton.get(); }
    static float ScaleOf(const engine::Button& button) {
        return button.rectTransform().localScale.x;
    }

    std::size_t AudioMark() const { return audio->calls().size(); }
    int Plays(std::size_t mark, const std::string& clip) const {
        int n = 0;
        for (std::size_t i = mark; i < audio->calls().size(); ++i)
            n += audio->calls()[i].clip == clip && audio->calls()[i].channel == "SFX" ? 1 : 0;
        return n;
    }

    std::size_t WriteMark() const { return central->writes.size(); }
    int WritesOf(std::size_t mark, const kelvan::Packet& packet) const {
        const std::string hex = kelvan::FormatHexBytes(packet.span());
        int n = 0;
        for (std::size_t i = mark; i < central->writes.size(); ++i)
            n += kelvan::FormatHexBytes(central->writes[i].bytes) == hex ? 1 : 0;
        return n;
    }

    // The attributes of every "HotAndCold_Mode_Played" event so far, as "hot cold found".
    std::vector<std::string> HotAndColdResults() const {
        std::vector<std::string> out;
        for (const auto& event : analytics->TaggedEvents()) {
            if (event.name != "HotAndCold_Mode_Played") continue;
            std::string line;
            for (const auto& [key, value] : event.attributes)
                line += (line.empty() ? "" : " ") + key + "=" + value;
            out.push_back(line);
        }
        return out;
    }
};

}  // namespace hotandcoldtest
