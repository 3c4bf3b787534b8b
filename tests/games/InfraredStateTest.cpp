#include <gtest/gtest.h>

#include <string>

#include "tests/games/BallLogicFixture.h"

namespace {

using gamestest::BallLogicFixture;
using kelvan::GameIRState;

struct ReadingCase {
    bool left;
    bool right;
    GameIRState expected;
};

class InfraredReadingTest : public BallLogicFixture,
                            public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(InfraredReadingTest, AReportGivesTheStateOfBothReceivers) {
    const ReadingCase c = GetParam();
    logic->OnFake_IR_LEFT();  // something the report must replace
    link->_IRLeft = c.left;
    link->_IRRight = c.right;
    link->IRStateReceived = true;
    Frame([&] { logic->CheckIRState(); });
    EXPECT_EQ(logic->gameirstate, c.expected);
    EXPECT_EQ(logic->lastgameirstate, GameIRState::GameIRState_IRLEFT);
    EXPECT_FALSE(link->IRStateReceived);
    EXPECT_EQ(logic->lastLeft, c.left);
    EXPECT_EQ(logic->lastRight, c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, InfraredReadingTest,
    ::testing::Values(ReadingCase{true, true, GameIRState::GameIRState_IRCENTER},
                      ReadingCase{true, false, GameIRState::GameIRState_IRLEFT},
                      ReadingCase{false, true, GameIRState::GameIRState_IRRIGHT},
                      ReadingCase{false, false, GameIRState::GameIRState_NONE}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) {
        return std::string(info.param.left ? "Left" : "NoLeft") +
               (info.param.right ? "Right" : "NoRight");
    });

TEST_F(BallLogicFixture, AReportWithUnchangedReadingsStillReEvaluates) {
    logic->OnFake_IR_CENTER();
    link->IRStateReceived = true;  // nothing seen, as before
    Frame([&] { logic->CheckIRState(); });
    EXPECT_EQ(logic->gameirstate, GameIRState::GameIRState_NONE);
    EXPECT_FALSE(link->IRStateReceived);
}

TEST_F(BallLogicFixture, WithoutAReportUnchangedReadingsKeepADebugOverride) {
    logic->OnFake_IR_RIGHT();
    for (int i = 0; i < 3; ++i)
        Frame([&] { logic->CheckIRState(); });
    EXPECT_EQ(logic->gameirstate, GameIRState::GameIRState_IRRIGHT);
}

TEST_F(BallLogicFixture, AChangedReadingWithoutAReportReEvaluates) {
    link->_IRLeft = true;
    Frame([&] { logic->CheckIRState(); });
    EXPECT_EQ(logic->gameirstate, GameIRState::GameIRState_IRLEFT);
}

TEST_F(BallLogicFixture, AReadingExpiresThreeTenthsOfASecondAfterTheLastReport) {
    link->_IRLeft = link->_IRRight = true;
    link->IRStateReceived = true;
    Frame([&] { logic->CheckIRState(); });
    ASSERT_EQ(logic->gameirstate, GameIRState::GameIRState_IRCENTER);

    // 0.25 s without a report: still seen.
    for (int i = 0; i < 4; ++i)
        Frame([&] { logic->CheckIRState(); });
    EXPECT_EQ(logic->gameirstate, GameIRState::GameIRState_IRCENTER);
    EXPECT_TRUE(link->_IRLeft);

    // 0.3125 s: the reading is cleared and the state falls back.
    Frame([&] { logic->CheckIRState(); });
    EXPECT_EQ(logic->gameirstate, GameIRState::GameIRState_NONE);
    EXPECT_FALSE(link->_IRLeft);
    EXPECT_FALSE(link->_IRRight);

    // A stale reading stays cleared on every later frame until a report comes.
    link->_IRRight = true;
    Frame([&] { logic->CheckIRState(); });
    EXPECT_FALSE(link->_IRRight);
    EXPECT_EQ(logic->gameirstate, GameIRState::GameIRState_NONE);

    link->_IRRight = true;
    link->IRStateReceived = true;
    Frame([&] { logic->CheckIRState(); });
    EXPECT_EQ(logic->gameirstate, GameIRState::GameIRState_IRRIGHT);
}

TEST_F(BallLogicFixture, ResetClearsTheReadingAndTheFoundState) {
    link->_IRLeft = link->_IRRight = link->IRStateReceived = true;
    Frame([&] { logic->CheckIRState(); });
    logic->BallFoundState = 1;
    link->_IRLeft = link->_IRRight = link->IRStateReceived = true;
    logic->GenericBallLogic_Reset();
    EXPECT_EQ(logic->gameirstate, GameIRState::GameIRState_NONE);
    EXPECT_EQ(logic->lastgameirstate, GameIRState::GameIRState_NONE);
    EXPECT_EQ(logic->BallFoundState, 0);
    EXPECT_FALSE(link->_IRLeft || link->_IRRight || link->IRStateReceived);
}

TEST_F(BallLogicFixture, TheNewestBallLogicIsTheInstanceTheDebugButtonsSet) {
    EXPECT_EQ(kelvan::GenericBallLogic::Instance(engine), logic);
    auto& second = engine.CreateObject("SecondLogic").AddComponent<kelvan::GenericBallLogic>();
    EXPECT_EQ(kelvan::GenericBallLogic::Instance(engine), &second);
    logic->OnFake_IR_CENTER();
    EXPECT_EQ(second.gameirstate, GameIRState::GameIRState_IRCENTER);
    EXPECT_EQ(logic->gameirstate, GameIRState::GameIRState_NONE);
    engine.Destroy(second.gameObject());
    engine.StepFrames(1);
    EXPECT_EQ(kelvan::GenericBallLogic::Instance(engine), nullptr);
}

TEST_F(BallLogicFixture, TheSearchStateTextNamesEachStateAndNothingElse) {
    struct Case {
        int value;
        const char* text;
    };
    for (const Case c : {Case{0, "SEARCHING"}, Case{1, "FORWARDS"}, Case{2, "BACKWARDS"},
                         Case{3, "FORWARDS END"}, Case{4, ""}, Case{-1, ""}}) {
        logic->FindTheBall_SearchState = static_cast<kelvan::Search_State>(c.value);
        EXPECT_EQ(logic->GetStringValue_SearchState(), c.text) << c.value;
    }
}

}  // namespace
