#include <gtest/gtest.h>

#include "AppRun.h"

namespace e2e {
namespace {

constexpr double kFrame = 1.0 / 60;
// The trace keeps times to the millisecond.
constexpr double kSlack = kFrame + 0.001;

const Where kGame{"scene", "FindTheBallScene"};
const Where kPlayMenu{"scene", "PlayMenuScene"};
const Where kInstructionsShown{"shown", "instructionsPopup"};
// e_HLS_PlayWithMe_02b as the ball check begins.
const Where kPlayWithMe{"tx", "17 01 9A 00"};
const Where kSqueakSilenced{"tx", "0B 00"};
const Where kBallSeen{"clip", "SFX_Correct"};
const Where kHello{"clip", "Ch3_Final_DxVox_BX_Hello"};
const Where kSearchLoop = Where("clip", "SFX_SearchLoop").And("audio", "loop");
const Where kCountDown = Where("clip", "SFX_CountDown").And("channel", "SFX_LOOP");
const Where kWin{"clip", "MUS_WinGame"};
const Where kLose{"clip", "MUS_LoseGame"};
const Where kSad = Where("clip", "Ch3_Final_DxVox_BX_Sad").And("channel", "VO");
const Where kResult{"analytics", "FindTheBall_Mode_Played"};
const Where kPlayAgainMusic = Where("clip", "Kelvane30secLoop_V3").And("audio", "loop");
const Where kBack{"clip", "SFX_Back"};
const Where kButton{"clip", "SFX_ButtonPress"};

TEST(FindTheBallScenarios, ABallInTheOpenIsFoundReportedOnceAndTheGameCanStartAgain) {
    DataDir data;
    const AppRun run = RunScenario("find_the_ball_found.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder(
        {kGame, kInstructionsShown, kPlayWithMe, kBallSeen, kHello, kSearchLoop, kWin,
         kResult.And("attributes/Ball_Found", "True"), kPlayAgainMusic, kButton, kBack, kPlayMenu}))
        << run.Dump();
    EXPECT_EQ(run.trace.Count(kResult), 1) << run.Dump();
    EXPECT_EQ(run.trace.Count(kLose), 0);
    // The toy's squeak is silenced for the game and given back on the way out.
    const std::size_t silenced = run.trace.IndexOf(kSqueakSilenced);
    ASSERT_NE(silenced, Trace::npos) << run.Dump();
    EXPECT_LT(silenced, run.trace.IndexOf(kSearchLoop));
    const std::size_t back = run.trace.IndexOf(kBack);
    EXPECT_NE(run.trace.IndexOf(Where::StartsWith("tx", "0B "), silenced + 1), Trace::npos);
    EXPECT_LT(run.trace.IndexOf(Where::StartsWith("tx", "0B "), silenced + 1),
              run.trace.IndexOf(kPlayMenu, back));
    EXPECT_NEAR(run.trace.TimeOf(Where("scene", "LoadingScene"), back) - run.trace.TimeAt(back),
                0.25, kSlack);
}

TEST(FindTheBallScenarios, ABallBehindTheSofaIsNotFoundWhenTheClockRunsOut) {
    DataDir data;
    const AppRun run = RunScenario("find_the_ball_not_found.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder({kGame, kBallSeen, kSearchLoop, kCountDown, kLose,
                                      kResult.And("attributes/Ball_Found", "False"), kSad,
                                      kPlayAgainMusic, kBack, kPlayMenu}))
        << run.Dump();
    EXPECT_EQ(run.trace.Count(kResult), 1);
    EXPECT_EQ(run.trace.Count(kWin), 0);
    EXPECT_EQ(run.trace.Count(kCountDown), 1);
    // Two minutes from the start button to the loss, the countdown in the last five seconds.
    const std::size_t loop = run.trace.IndexOf(kSearchLoop);
    ASSERT_NE(loop, Trace::npos);
    const double started = run.trace.TimeAt(loop);
    EXPECT_NEAR(run.trace.TimeOf(kLose, loop) - started, 120.0, 2 * kSlack) << run.Dump();
    EXPECT_NEAR(run.trace.TimeOf(kCountDown, loop) - started, 115.0, 2 * kSlack);
    EXPECT_NEAR(run.trace.TimeOf(kPlayAgainMusic, loop) - started, 125.0, 2 * kSlack);
}

}  // namespace
}  // namespace e2e
