#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppRun.h"
#include "InteractiveApp.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace e2e {
namespace {

constexpr double kFrame = 1.0 / 60;
// The trace keeps times to the millisecond; the clock starts on the frame after the options.
constexpr double kSlack = 2 * kFrame + 0.001;

const Where kQuestion = Where::Has("impression");
const Where kTurn{"clip", "SFX_GameTakeYourTurn"};
const Where kCorrect{"clip", "SFX_Correct"};
const Where kLost{"clip", "MUS_LoseGame"};
const Where kFriends{"clip", "Ch3_Final_DxVox_BX_Friends_ahead"};
const Where kGuess{"analytics", "Guess_Mode_Played"};
const Where kMusicStop = Where("audio", "stop").And("channel", "MUSIC");
const Where kPlayMenu{"scene", "PlayMenuScene"};

std::string Click(const std::string& object) {
    return R"({"click": ")" + object + R"("})";
}

std::string UntilInteractable(const std::string& object, int timeout) {
    return R"({"until": "interactable", "object": ")" + object + R"(", "timeout": )" +
           std::to_string(timeout) + "}";
}

// The game played step by step: each answer is picked from the trace's last question.
struct ImpressionsScenarios : ::testing::Test {
    DataDir data;
    std::unique_ptr<InteractiveApp> app = std::make_unique<InteractiveApp>(data.Path());

    // From the first launch into the game, its instructions closed.
    void Enter() { ASSERT_EQ(app->RunFile("impressions_enter.jsonl"), 0) << app->Dump(); }

    // Waits for the next question's options and presses the right one or a wrong one.
    void Answer(bool right) {
        ASSERT_EQ(app->Run(UntilInteractable("OnOptionButtonClicked0", 40)), 0) << app->Dump();
        const Trace trace = app->Traced();
        const std::string button = right ? RightOptionButton(trace) : WrongOptionButton(trace);
        ASSERT_NE(button, "") << "no question in the trace\n" << app->Dump();
        ASSERT_EQ(app->Run(Click(button)), 0) << app->Dump();
    }

    void UntilReplay() {
        ASSERT_EQ(app->Run(UntilInteractable("OnReplayButtonClicked", 20)), 0) << app->Dump();
    }

    int StoredBest() { return app->engine().settings().GetInt("GuessingGameHighScore", -1); }
};

TEST_F(ImpressionsScenarios, ThreeRightAnswersAndAWrongOneEndTheGameWithAStreakOfThree) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_NO_FATAL_FAILURE(Answer(false));
    ASSERT_NO_FATAL_FAILURE(UntilReplay());
    const Trace trace = app->Traced();
    EXPECT_EQ(trace.Count(kQuestion), 4) << trace.Dump();
    EXPECT_EQ(trace.Count(kCorrect), 3) << trace.Dump();
    EXPECT_EQ(trace.Count(kLost), 1) << trace.Dump();
    EXPECT_EQ(trace.Count(kFriends), 1) << "only after the first right answer\n" << trace.Dump();
    EXPECT_TRUE(trace.HasInOrder(
        {kQuestion, kCorrect, kQuestion, kCorrect, kQuestion, kCorrect, kQuestion, kLost}))
        << trace.Dump();
    EXPECT_EQ(StoredBest(), 3);

    ASSERT_EQ(app->Run(R"({"back": true}
{"until": "scene", "scene": "PlayMenuScene", "timeout": 5})"),
              0)
        << app->Dump();
    const Trace left = app->Traced();
    EXPECT_EQ(left.Count(kGuess), 1) << left.Dump();
    EXPECT_NE(left.IndexOf(Where(kGuess)
                               .And("attributes/Correct_Guess", "3")
                               .And("attributes/Failed_Guess", "1")
                               .And("attributes/Max_Correct_Guesses_In_A_Row", "3")),
              Trace::npos)
        << left.Dump();
}

TEST_F(ImpressionsScenarios, ReplayStartsANewGameWithTheFullAnswerTime) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_NO_FATAL_FAILURE(Answer(false));
    ASSERT_NO_FATAL_FAILURE(UntilReplay());
    const std::size_t before = app->Traced().size();
    ASSERT_EQ(app->Run(Click("OnReplayButtonClicked")), 0) << app->Dump();
    // No answer this time: the clock runs out after the answer time of a streak of none.
    ASSERT_EQ(app->Run(UntilInteractable("OnOptionButtonClicked0", 40)), 0) << app->Dump();
    ASSERT_NO_FATAL_FAILURE(UntilReplay());
    const Trace trace = app->Traced();
    const std::size_t stop = trace.IndexOf(kMusicStop, before);
    ASSERT_NE(stop, Trace::npos) << trace.Dump();
    const std::size_t question = trace.IndexOf(kQuestion, stop);
    ASSERT_NE(question, Trace::npos) << trace.Dump();
    const std::size_t turn = trace.IndexOf(kTurn, question);
    ASSERT_NE(turn, Trace::npos) << trace.Dump();
    EXPECT_NEAR(trace.TimeOf(kLost, turn) - trace.TimeAt(turn), 5.0, kSlack) << trace.Dump();
    EXPECT_EQ(trace.IndexOf(kCorrect, before), Trace::npos) << trace.Dump();
}

TEST_F(ImpressionsScenarios, TheBestStreakSurvivesARestartOfTheApp) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_NO_FATAL_FAILURE(Answer(false));
    ASSERT_NO_FATAL_FAILURE(UntilReplay());
    EXPECT_EQ(StoredBest(), 2);
    app.reset();

    app = std::make_unique<InteractiveApp>(data.Path());
    ASSERT_EQ(app->RunFile("impressions_again.jsonl"), 0) << app->Dump();
    EXPECT_EQ(StoredBest(), 2);
    engine::GameObject* best = app->engine().Find("highScoreText");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetComponent<engine::Text>()->text, "2");
    EXPECT_EQ(app->engine().Find("gameScoreText")->GetComponent<engine::Text>()->text, "0");
}

TEST(ImpressionsScenarioFiles, RunningOutOfTimeEndsTheGameAfterFiveSecondsAndLeavingReportsIt) {
    DataDir data;
    const AppRun run = RunScenario("impressions_time_out.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    const std::size_t turn = run.trace.IndexOf(kTurn);
    ASSERT_NE(turn, Trace::npos) << run.Dump();
    EXPECT_NEAR(run.trace.TimeOf(kLost, turn) - run.trace.TimeAt(turn), 5.0, kSlack) << run.Dump();
    EXPECT_EQ(run.trace.Count(kCorrect), 0) << run.Dump();
    EXPECT_NE(run.trace.IndexOf(Where(kGuess)
                                    .And("attributes/Correct_Guess", "0")
                                    .And("attributes/Failed_Guess", "1")
                                    .And("attributes/Max_Correct_Guesses_In_A_Row", "0")),
              Trace::npos)
        << run.Dump();
}

TEST(ImpressionsScenarioFiles, LeavingBeforeAnyAnswerSendsNoResults) {
    DataDir data;
    const AppRun run = RunScenario("impressions_leave_unanswered.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_NE(run.trace.IndexOf(kQuestion), Trace::npos) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder({kQuestion, {"clip", "SFX_Back"}, kPlayMenu})) << run.Dump();
    EXPECT_EQ(run.trace.Count(kGuess), 0) << run.Dump();
}

}  // namespace
}  // namespace e2e
