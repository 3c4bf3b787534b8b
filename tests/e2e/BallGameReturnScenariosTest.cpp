#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "AppRun.h"

// The ways out of the two ball games: back to the games menu, and the toy lost on the way.

namespace e2e {
namespace {

const Where kPlayMenu{"scene", "PlayMenuScene"};
const Where kMainMenu{"scene", "MainMenuScene"};
const Where kGamesLoop = Where("clip", "Kelvane30secLoop_V3").And("audio", "loop");
const Where kMusicStop = Where("audio", "stop").And("channel", "MUSIC");
const Where kSqueakSilenced{"tx", "0B 00"};
const Where kSqueakGivenBack{"tx", "0B 03"};
const Where kBack{"clip", "SFX_Back"};
const Where kToyLost{"shown", "toyDisconnectedPopup"};

struct Game {
    const char* name;
    const char* scene;
    const char* backScenario;
    const char* lostScenario;
    const char* result;
};

const Game kGames[] = {
    {"FindTheBall", "FindTheBallScene", "find_the_ball_back.jsonl", "find_the_ball_toy_lost.jsonl",
     "FindTheBall_Mode_Played"},
    {"HotAndCold", "HotAndColdScene", "hot_and_cold_back.jsonl", "hot_and_cold_toy_lost.jsonl",
     "HotAndCold_Mode_Played"},
};

void PrintTo(const Game& game, std::ostream* out) {
    *out << game.name;
}

class BallGameReturn : public ::testing::TestWithParam<Game> {};

std::string ToyStoreText(const DataDir& data) {
    std::ifstream in(data.Path() / "virtual-toy" / "virtual-toy.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The toy's squeak is set to 3 first. The scenario also checks that the games menu opens on
// the panel of the game just left: once the menu has zoomed in, that game's button lies in
// view (the two games' panels are too far apart to be in view together).
TEST_P(BallGameReturn, BackGivesTheSqueakBackAndTheMenuKeepsItsMusicPlaying) {
    const Game& game = GetParam();
    DataDir data;
    const AppRun run = RunScenario(game.backScenario, data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    const Where scene{"scene", game.scene};
    EXPECT_TRUE(run.trace.HasInOrder(
        {kPlayMenu, kGamesLoop, scene, kSqueakSilenced, kBack, kSqueakGivenBack, kPlayMenu}))
        << run.Dump();
    EXPECT_EQ(run.trace.Count(kPlayMenu), 2) << run.Dump();

    // One loop start for both visits of the games menu, and nothing stops it on the way.
    EXPECT_EQ(run.trace.Count(kGamesLoop), 1) << run.Dump();
    const std::size_t entered = run.trace.IndexOf(scene);
    ASSERT_NE(entered, Trace::npos);
    EXPECT_EQ(run.trace.IndexOf(kMusicStop, entered), Trace::npos) << run.Dump();

    EXPECT_NE(ToyStoreText(data).find("squeak=3\n"), std::string::npos) << ToyStoreText(data);
}

TEST_P(BallGameReturn, ALostToyEndsTheGameUnreportedAndLeadsToTheMainMenu) {
    const Game& game = GetParam();
    DataDir data;
    const AppRun run = RunScenario(game.lostScenario, data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    const Where scene{"scene", game.scene};
    EXPECT_TRUE(run.trace.HasInOrder({scene, kToyLost, kMainMenu})) << run.Dump();
    const std::size_t lost = run.trace.IndexOf(kToyLost, run.trace.IndexOf(scene));
    ASSERT_NE(lost, Trace::npos);
    // A toy gone silent has found nothing: no result goes out for the game it left.
    EXPECT_EQ(run.trace.IndexOf(Where("analytics", game.result), lost), Trace::npos) << run.Dump();
    EXPECT_EQ(run.trace.IndexOf(kPlayMenu, lost), Trace::npos) << run.Dump();
}

INSTANTIATE_TEST_SUITE_P(BothGames, BallGameReturn, ::testing::ValuesIn(kGames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
