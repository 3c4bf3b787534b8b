#include <gtest/gtest.h>

#include <vector>

#include "tests/games/BallLogicFixture.h"

namespace {

using gamestest::BallLogicFixture;
using kelvan::GameIRState;

// A chase as the game scenes run it: the control check, then the seen-ball check, each frame.
struct ChaseTest : BallLogicFixture {
    bool ChaseFrame(GameIRState seen) {
        bool back = false;
        Frame([&] {
            logic->gameirstate = seen;
            back = logic->BX_ChaseMode_WaitToTakeControlBack();
            logic->SeenBallLogic();
        });
        return back;
    }
};

TEST_F(ChaseTest, StartingAChaseHandsTheToyOverAndLeavesTheSeenAgainFlag) {
    link->isStayingInAppMode = true;
    link->ChaseModeFoundBall = true;
    logic->gameirstate = GameIRState::GameIRState_IRLEFT;
    logic->BXSeenTimer = 4.0f;
    logic->seenagainflag = 1;
    logic->BX_ChaseMode_Start();
    EXPECT_FALSE(link->isStayingInAppMode);
    EXPECT_FALSE(link->ChaseModeFoundBall);
    EXPECT_EQ(logic->BXSeenTimer, 0.0f);
    EXPECT_EQ(logic->BXSeenTimerMax, 10.0f);
    EXPECT_EQ(logic->gameirstate, GameIRState::GameIRState_NONE);
    EXPECT_EQ(logic->seenagainflag, 1);
}

TEST_F(ChaseTest, WithoutASightingControlComesBackAfterAboutFiveSecondsNotFound) {
    logic->BX_ChaseMode_Start();
    int frames = 0;
    while (!ChaseFrame(GameIRState::GameIRState_NONE) && frames < 400)
        ++frames;
    ++frames;
    // Both checks add the frame time, so the limit of 10 comes after about 5 s: the frame
    // whose first half takes the timer past 10 is the 81st of 1/16 s.
    EXPECT_EQ(frames, 81);
    EXPECT_EQ(logic->BallFoundState, 0);
    EXPECT_TRUE(link->isStayingInAppMode);
    // Restarted from 0, then the seen-ball check of the same frame adds its share.
    EXPECT_EQ(logic->BXSeenTimer, 0.0625f);
}

TEST_F(ChaseTest, ASideSightingKeepsTheChaseGoing) {
    logic->BX_ChaseMode_Start();
    for (int i = 0; i < 200; ++i)
        ASSERT_FALSE(ChaseFrame(GameIRState::GameIRState_IRLEFT)) << "frame " << i;
    EXPECT_FALSE(link->isStayingInAppMode);
    EXPECT_EQ(logic->BallFoundState, 0);
}

TEST_F(ChaseTest, TheToyReportingItsChaseOverFindsTheBall) {
    logic->BX_ChaseMode_Start();
    EXPECT_FALSE(ChaseFrame(GameIRState::GameIRState_IRLEFT));
    link->ChaseModeFoundBall = true;
    EXPECT_TRUE(ChaseFrame(GameIRState::GameIRState_IRLEFT));
    EXPECT_EQ(logic->BallFoundState, 1);
    EXPECT_FALSE(link->ChaseModeFoundBall);
    EXPECT_TRUE(link->isStayingInAppMode);
}

TEST_F(ChaseTest, WaitingForThePlayerEndsTheChaseNotFound) {
    logic->BX_ChaseMode_Start();
    EXPECT_FALSE(ChaseFrame(GameIRState::GameIRState_IRRIGHT));
    logic->nofindballduringuserinput = true;
    EXPECT_TRUE(ChaseFrame(GameIRState::GameIRState_IRRIGHT));
    EXPECT_EQ(logic->BallFoundState, 0);
    EXPECT_TRUE(link->isStayingInAppMode);
}

TEST_F(ChaseTest, SeenStraightAheadThenGoneFindsTheBallBeforeControlReturns) {
    logic->BX_ChaseMode_Start();
    EXPECT_FALSE(ChaseFrame(GameIRState::GameIRState_IRLEFT));
    EXPECT_FALSE(ChaseFrame(GameIRState::GameIRState_IRCENTER));
    EXPECT_EQ(logic->seenagainflag, 1);
    EXPECT_FALSE(ChaseFrame(GameIRState::GameIRState_IRRIGHT));
    EXPECT_FALSE(ChaseFrame(GameIRState::GameIRState_IRLEFT));
    EXPECT_EQ(logic->BallFoundState, 0);
    link->isStayingInAppMode = false;
    EXPECT_FALSE(ChaseFrame(GameIRState::GameIRState_NONE));
    EXPECT_EQ(logic->BallFoundState, 1);
    EXPECT_TRUE(link->isStayingInAppMode);
}

struct CarryOverCase {
    int seenagainflag;
    int foundOnFirstFrame;
};

TEST_F(ChaseTest, ASeenAgainFlagLeftFromAnEarlierChaseFindsTheBallAtOnce) {
    for (const CarryOverCase c : {CarryOverCase{1, 1}, CarryOverCase{0, 0}}) {
        logic->BallFoundState = 0;
        logic->seenagainflag = static_cast<std::int8_t>(c.seenagainflag);
        logic->BX_ChaseMode_Start();
        EXPECT_FALSE(ChaseFrame(logic->gameirstate));
        EXPECT_EQ(logic->BallFoundState, c.foundOnFirstFrame) << c.seenagainflag;
    }
}

TEST_F(ChaseTest, ASecondChaseOfTheSameGameInheritsTheFlag) {
    logic->BX_ChaseMode_Start();
    ChaseFrame(GameIRState::GameIRState_IRCENTER);
    logic->nofindballduringuserinput = true;
    ASSERT_TRUE(ChaseFrame(GameIRState::GameIRState_IRCENTER));
    logic->nofindballduringuserinput = false;
    ASSERT_EQ(logic->BallFoundState, 0);

    logic->BX_ChaseMode_Start();
    EXPECT_FALSE(ChaseFrame(GameIRState::GameIRState_NONE));
    EXPECT_EQ(logic->BallFoundState, 1);
}

}  // namespace

namespace {

// Without a link the logic still keeps its own state, and brings up no link of its own.
TEST(BallLogicWithoutALink, RunsEveryOperationAndKeepsItsOwnState) {
    engine::Engine engine;
    auto& logic = engine.CreateObject("Logic").AddComponent<kelvan::GenericBallLogic>();
    engine.StepFrames(1);
    logic.OnFake_IR_CENTER();
    logic.CheckIRState();
    EXPECT_EQ(logic.gameirstate, GameIRState::GameIRState_IRCENTER);
    logic.BX_SetLED();
    logic.BX_LEDOFF();
    EXPECT_FALSE(logic.CheckCollisionGesture());
    EXPECT_FALSE(logic.CheckPauseGesture());
    logic.BX_ResetSpeedTilt();
    logic.BX_ChaseMode_Start();
    logic.seenagainflag = 1;
    engine.StepFrames(1);
    EXPECT_FALSE(logic.BX_ChaseMode_WaitToTakeControlBack());
    logic.SeenBallLogic();
    EXPECT_EQ(logic.BallFoundState, 1);
    logic.GenericBallLogic_Reset();
    EXPECT_EQ(logic.BallFoundState, 0);
    EXPECT_EQ(engine.FindObjectOfType<kelvan::BLEManager>(true), nullptr);
}

}  // namespace
