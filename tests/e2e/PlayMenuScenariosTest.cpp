#include <gtest/gtest.h>

#include "AppRun.h"

namespace e2e {
namespace {

constexpr double kFrame = 1.0 / 60;
// The trace keeps times to the millisecond.
constexpr double kSlack = kFrame + 0.001;

const Where kMainMenu{"scene", "MainMenuScene"};
const Where kPlayMenu{"scene", "PlayMenuScene"};
const Where kLoading{"scene", "LoadingScene"};
const Where kBack{"clip", "SFX_Back"};
const Where kModeEnter{"clip", "SFX_ModeEnter"};
const Where kGamesLoop = Where("clip", "Kelvane30secLoop_V3").And("audio", "loop");
const Where kMenuLoop = Where("clip", "Kelvane30secLoop_V3ALT").And("audio", "loop");
const Where kMusicStop = Where("audio", "stop").And("channel", "MUSIC");

TEST(PlayMenuScenarios, ThePlayPanelLeadsToTheGamesMenuAndBothWaysBackReturnToTheMainMenu) {
    DataDir data;
    const AppRun run = RunScenario("play_menu.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder({kMainMenu, kModeEnter, kLoading, kPlayMenu, kGamesLoop, kBack,
                                      kLoading, kMainMenu, kMenuLoop, kPlayMenu, kGamesLoop, kBack,
                                      kLoading, kMainMenu, kPlayMenu}))
        << run.Dump();
    EXPECT_EQ(run.trace.Count(kPlayMenu), 3) << run.Dump();

    // The back key and the back button alike: the music fades for 0.5 s and the menu leaves
    // after 0.5 s.
    std::size_t from = 0;
    for (const char* way : {"back key", "back button"}) {
        const std::size_t back = run.trace.IndexOf(kBack, from);
        ASSERT_NE(back, Trace::npos) << way;
        const double pressedAt = run.trace.TimeAt(back);
        EXPECT_NEAR(run.trace.TimeOf(kMusicStop, back) - pressedAt, 0.5, kSlack) << way;
        EXPECT_NEAR(run.trace.TimeOf(kLoading, back) - pressedAt, 0.5, kSlack) << way;
        from = back + 1;
    }

    // Hot and Cold keeps the games music playing on the way into the game.
    const std::size_t lastEntry = run.trace.IndexOf(kPlayMenu, from);
    ASSERT_NE(lastEntry, Trace::npos);
    const std::size_t game = run.trace.IndexOf(kModeEnter, lastEntry);
    ASSERT_NE(game, Trace::npos) << run.Dump();
    const std::size_t loading = run.trace.IndexOf(kLoading, game);
    ASSERT_NE(loading, Trace::npos) << run.Dump();
    EXPECT_NEAR(run.trace.TimeAt(loading) - run.trace.TimeAt(game), 0.25, kSlack);
    EXPECT_EQ(run.trace.IndexOf(kMusicStop, game), Trace::npos) << run.Dump();
}

}  // namespace
}  // namespace e2e
