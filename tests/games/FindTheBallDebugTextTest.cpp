#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "games/FindTheBallLogic.h"
#include "tests/games/BallLogicFixture.h"

namespace {

using gamestest::BallGameFixture;
using kelvan::FindTheBallLogic;
using kelvan::GameIRState;
using State = kelvan::FindTheBallLogic::GameState;

struct FindTheBallDebugText : BallGameFixture<FindTheBallLogic> {
    engine::Text& Window(const std::string& name, const std::string& tag) {
        engine::GameObject& object = engine.CreateObject(name);
        object.SetTag(tag);
        return object.AddComponent<engine::Text>();
    }
};

TEST_F(FindTheBallDebugText, ShowsTheLinkAndTheSearchOneLineEach) {
    engine::Text& window = Window("Overlay", "MyDebugWindow");
    logic->StartLogic();
    link->Global_SqueakLevel = 7;
    link->Global_SqueakFlag = true;
    link->EndSequenceId = 154;
    link->IRStateReceived = true;
    link->_IRLeft = false;
    link->_IRRight = true;
    logic->gestureString = "Collision";
    logic->gameirstate = GameIRState::GameIRState_IRCENTER;
    logic->lastgameirstate = GameIRState::GameIRState_IRLEFT;
    logic->state = State::GameState_TurningBackwards;
    logic->BX_Speed = -60;
    logic->BX_Tilt = 100;
    logic->EventTimer = 2.5f;
    logic->MoveTimer = 0.4f;
    logic->FakeSequenceTimer = 3.6f;
    link->CurrentGesture = 0x0100;  // neither a pause nor a collision
    logic->FindTheBall_Update();
    const std::vector<std::string> lines = {
        "SQUEAK 7",
        "FLAG True",
        "Last Seq 154",
        "Gesture 256",
        "Collision",
        "State GameIRState_IRCENTER",
        "Last State GameIRState_IRLEFT",
        "IR Rx 1",
        "IR Left 0",
        "IR Right 1",
        "State Turning Backwards",
        "SubState LK_CHECK_IR",
        "Search State SEARCHING",
        "BX Speed -60",
        "BX Tilt 100",
        "EventTimer 3",  // whole numbers, halves away from zero
        "MoveTimer 0",
        "SeqTimer 4",
    };
    std::string expected;
    for (const std::string& line : lines)
        expected += line + "\r\n";
    EXPECT_EQ(window.text, expected);
}

TEST_F(FindTheBallDebugText, GameStatesHaveTheirDebugNames) {
    const std::vector<std::string> names = {"Intro",
                                            "WaitStart",
                                            "",
                                            "",
                                            "REVERSE!",
                                            "DetectIR",
                                            "LookForIR",
                                            "DriveTowardIR",
                                            "ObjectDetected",
                                            "",
                                            "",
                                            "Turning Backwards",
                                            "Turning Forwards",
                                            "",
                                            "ObjectHit",
                                            "End",
                                            "PlayAgain",
                                            "SeenBall",
                                            ""};
    for (int value = 0; value < static_cast<int>(names.size()); ++value)
        EXPECT_EQ(FindTheBallLogic::GameStateText(static_cast<State>(value)), names[value])
            << value;
}

TEST_F(FindTheBallDebugText, OnlyAnActiveObjectTaggedAsTheDebugWindowIsWrittenTo) {
    engine::Text& byName = Window("MyDebugWindow", "Untagged");
    engine::Text& hidden = Window("Hidden", "MyDebugWindow");
    hidden.gameObject().SetActive(false);
    logic->StartLogic();
    logic->LogDebug("seen");
    EXPECT_EQ(byName.text, "");
    EXPECT_EQ(hidden.text, "");
    EXPECT_EQ(logic->debugWindow.get(), nullptr);
    // Built and dropped without a window.
    logic->FindTheBall_Update();
}

TEST_F(FindTheBallDebugText, AValueFollowsTheTextAfterASpace) {
    engine::Text& window = Window("Overlay", "MyDebugWindow");
    logic->StartLogic();
    logic->LogDebug("Speed", "40");
    EXPECT_EQ(window.text, "Speed 40");
    logic->LogDebug("Speed");
    EXPECT_EQ(window.text, "Speed");
}

TEST_F(FindTheBallDebugText, TheWindowIsLookedForWhenTheLogicStarts) {
    engine::Text& window = Window("Overlay", "MyDebugWindow");
    logic->LogDebug("before");
    EXPECT_EQ(window.text, "");
    logic->StartLogic();
    logic->LogDebug("after");
    EXPECT_EQ(window.text, "after");
}

}  // namespace
