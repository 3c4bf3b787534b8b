#include <gtest/gtest.h>

#include <vector>

#include "AppRun.h"

namespace e2e {
namespace {

constexpr double kFrame = 1.0 / 60;
// The trace keeps times to the millisecond.
constexpr double kSlack = kFrame + 0.001;

const Where kGame{"scene", "HotAndColdScene"};
const Where kPlayMenu{"scene", "PlayMenuScene"};
// The search loop starts on the first frame of a game, right after the start button.
const Where kSearching = Where("clip", "SFX_SearchLoop").And("audio", "loop");
const Where kPrompt{"clip", "SFX_GameTakeYourTurn"};
const Where kWin{"clip", "MUS_WinGame"};
const Where kBack{"clip", "SFX_Back"};
const Where kStop{"tx", "83 00 00 00 00 00"};

TEST(HotAndColdScenarios, AColdThenAHotAnswerLeadTheToyToItsBallAndBothAreReported) {
    DataDir data;
    const AppRun run = RunScenario("hot_and_cold.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    const Where result = Where("analytics", "HotAndCold_Mode_Played");
    EXPECT_TRUE(
        run.trace.HasInOrder({kGame, kSearching, kPrompt, kPrompt, result, kWin,
                              Where("analytics", "FindTheBall_Mode_Played"), kBack, kPlayMenu}))
        << run.Dump();
    const std::size_t line = run.trace.IndexOf(result);
    ASSERT_NE(line, Trace::npos) << run.Dump();
    EXPECT_EQ(run.trace[line]["attributes"],
              (nlohmann::json{{"Hot_Pressed", "1"}, {"Cold_Pressed", "1"}, {"Ball_Found", "True"}}))
        << run.trace.Text(line);
    EXPECT_EQ(run.trace.Count(result), 1) << "one game, one result";

    // The first prompt comes 6 s into the game.
    const std::size_t searching = run.trace.IndexOf(kSearching);
    ASSERT_NE(searching, Trace::npos);
    EXPECT_NEAR(run.trace.TimeOf(kPrompt, searching) - run.trace.TimeAt(searching), 6.0,
                2 * kSlack);
}

TEST(HotAndColdScenarios, PickingTheToyUpAsksWhereAtOnceAndKeepsStoppingItAsFastAsTheLinkTakes) {
    DataDir data;
    const AppRun run = RunScenario("hot_and_cold_pick_up.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    const std::size_t searching = run.trace.IndexOf(kSearching);
    ASSERT_NE(searching, Trace::npos) << run.Dump();
    const double started = run.trace.TimeAt(searching);
    // Picked up a second into the game: the question comes then, not 6 s in.
    const std::size_t prompt = run.trace.IndexOf(kPrompt, searching);
    ASSERT_NE(prompt, Trace::npos) << run.Dump();
    EXPECT_NEAR(run.trace.TimeAt(prompt) - started, 1.0, 0.1) << run.Dump();
    EXPECT_EQ(run.trace.Count(kPrompt), 1) << "raised once while the toy is held";

    // The first stop goes out as the toy is lifted, within a frame of the prompt.
    std::size_t firstStop = run.trace.IndexOf(kStop, searching);
    while (firstStop != Trace::npos &&
           run.trace.TimeAt(firstStop) < run.trace.TimeAt(prompt) - kSlack)
        firstStop = run.trace.IndexOf(kStop, firstStop + 1);
    ASSERT_NE(firstStop, Trace::npos) << run.Dump();
    EXPECT_LE(run.trace.TimeAt(firstStop), run.trace.TimeAt(prompt) + kSlack);
    // Held for a second after the prompt: a stop again and again, but at most one per 50 ms,
    // what a Bluetooth LE link can take.
    std::vector<double> stops;
    for (std::size_t i = firstStop; i < run.trace.size(); ++i) {
        if (run.trace.TimeAt(i) > run.trace.TimeAt(prompt) + 0.9) break;
        if (run.trace.Holds(i, kStop)) stops.push_back(run.trace.TimeAt(i));
    }
    ASSERT_GE(stops.size(), 2u) << run.Dump();
    for (std::size_t i = 1; i < stops.size(); ++i) {
        EXPECT_GE(stops[i] - stops[i - 1], 0.05 - 0.001) << "at " << stops[i];
        EXPECT_LE(stops[i] - stops[i - 1], 0.05 + kSlack) << "at " << stops[i];
    }
    EXPECT_TRUE(run.trace.HasInOrder({kGame, kSearching, kPrompt, kBack, kPlayMenu})) << run.Dump();
    EXPECT_EQ(run.trace.IndexOf(Where("analytics", "HotAndCold_Mode_Played")), Trace::npos)
        << "the way back sends no result";
}

}  // namespace
}  // namespace e2e
