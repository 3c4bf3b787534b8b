#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ImpressionsFixture.h"
#include "backends/desktop/FileSettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "impressions/OptionButtonController.h"
#include "protocol/Commands.h"
#include "protocol/RandomBuckets.h"
#include "protocol/SequenceTimes.h"
#include "tests/support/TempFolder.h"

namespace impressionstest {
namespace {

using kelvan::BLECodes::SequenceType;
using ::testing::ElementsAre;

std::string PlayHex(std::uint8_t id) {
    return kelvan::FormatHexBytes(kelvan::Commands::PlaySequence(1, id).span());
}

struct ImpressionsGame : ImpressionsFixture {
    // Every question asks for this emotion.
    void OnlyAsk(const std::string& emotion) {
        for (std::string& sprite : controller->impressionSprites)
            sprite = Game::ICON_PREFIX + emotion;
    }
    int Plays(std::size_t mark) const {
        int n = 0;
        for (const std::uint8_t id : kelvan::RandomBuckets::Laugh)
            n += CountSince(mark, PlayHex(id));
        return n;
    }
};

TEST_F(ImpressionsGame, ALaughIsPlayedOnceWhenTheToyReportsItsEnd) {
    ASSERT_NO_FATAL_FAILURE(Start());
    OnlyAsk("Laugh");
    const std::size_t mark = Mark();
    ASSERT_TRUE(StepUntil(State::WaitForSequenceEnd));
    EXPECT_EQ(controller->playSequenceTimes, 2);
    ASSERT_TRUE(StepUntil(State::WaitForUserSelection, 20));
    EXPECT_EQ(Plays(mark), 1);
}

TEST_F(ImpressionsGame, ALaughIsPlayedTwiceWhenTheToyNeverReportsItsEnd) {
    ASSERT_NO_FATAL_FAILURE(Start());
    OnlyAsk("Laugh");
    const std::size_t mark = Mark();
    ASSERT_TRUE(StepUntil(State::WaitForSequenceEnd));
    MuteToy();
    const double played = Now();
    const double wait = kelvan::SequenceTimes::GetTotalDuration(controller->sequenceIndex) + 2.0;
    engine.StepSeconds(wait - 0.1);
    EXPECT_EQ(Plays(mark), 1);
    engine.StepSeconds(0.2);
    EXPECT_EQ(Plays(mark), 2);
    EXPECT_EQ(controller->state, State::WaitForSequenceEnd);
    ASSERT_TRUE(StepUntil(State::WaitForUserSelection, 2 * wait));
    EXPECT_NEAR(Now() - played, 2 * wait + 1.0, 0.1) << "two plays, then the options' 1 s";
    EXPECT_EQ(Plays(mark), 2);
}

TEST_F(ImpressionsGame, AnotherEmotionIsPlayedOnceEvenWithoutAnEndReport) {
    ASSERT_NO_FATAL_FAILURE(Start());
    OnlyAsk("Dizzy");
    const std::size_t mark = Mark();
    ASSERT_TRUE(StepUntil(State::WaitForSequenceEnd));
    MuteToy();
    EXPECT_EQ(controller->playSequenceTimes, 1);
    ASSERT_TRUE(StepUntil(State::WaitForUserSelection, 20));
    int plays = 0;
    for (const std::uint8_t id : kelvan::RandomBuckets::Dizzy)
        plays += CountSince(mark, PlayHex(id));
    EXPECT_EQ(plays, 1);
}

TEST_F(ImpressionsGame, AnEndReportOfAnotherTypeIsIgnored) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(State::WaitForSequenceEnd));
    MuteToy();
    link->OnSequenceEnded.Raise(SequenceType::AUDIO_CH1, controller->sequenceIndex);
    EXPECT_EQ(controller->state, State::WaitForSequenceEnd);
    link->OnSequenceEnded.Raise(SequenceType::HIGH_LEVEL, controller->sequenceIndex);
    EXPECT_EQ(controller->state, State::ShowUserOptions);
}

TEST_F(ImpressionsGame, EveryThirdWrongAnswerOfAVisitPlaysTheSadVoiceLineBeforeTheReplay) {
    ASSERT_NO_FATAL_FAILURE(Start());
    std::vector<int> sadLines;
    std::vector<double> replayAfter;
    for (int wrong = 1; wrong <= 6; ++wrong) {
        const std::size_t first = audio->calls().size();
        ASSERT_NO_FATAL_FAILURE(Answer(false));
        const double answered = Now();
        ASSERT_TRUE(StepUntilShown("OnReplayButtonClicked"));
        replayAfter.push_back(Now() - answered);
        const std::vector<std::string> voice = VoiceSince(first);
        sadLines.push_back(
            static_cast<int>(std::count(voice.begin(), voice.end(), "Ch3_Final_DxVox_BX_Sad")));
        engine.StepSeconds(0.5);
        ASSERT_TRUE(ui.Click("OnReplayButtonClicked"));
    }
    EXPECT_THAT(sadLines, ElementsAre(0, 0, 1, 0, 0, 1));
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(replayAfter[i], (i % 3 == 2) ? 4.5 : 3.5, 0.05) << "wrong answer " << i + 1;
    EXPECT_EQ(controller->numFailedGuess, 6);
}

TEST_F(ImpressionsGame, OnlyTheFirstRightAnswerOfAVisitPlaysFriendsAheadAndEachWaitsFourAndAHalf) {
    ASSERT_NO_FATAL_FAILURE(Start());
    for (int right = 1; right <= 3; ++right) {
        const std::size_t first = audio->calls().size();
        ASSERT_NO_FATAL_FAILURE(Answer(true));
        const double answered = Now();
        // The next question routine shows the ready text 0.1 s after it starts.
        ASSERT_TRUE(StepUntilShown("readyText"));
        EXPECT_NEAR(Now() - answered, 4.6, 0.05) << "right answer " << right;
        const auto voice = VoiceSince(first);
        if (right == 1)
            EXPECT_THAT(voice, ElementsAre("Ch3_Final_DxVox_BX_Friends_ahead"));
        else
            EXPECT_THAT(voice, ElementsAre()) << "right answer " << right;
        EXPECT_EQ(controller->gameScore, right);
    }
}

TEST_F(ImpressionsGame, ANewBestStreakIsOnDiskBeforeTheNextQuestion) {
    testsupport::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "settings";
    engine.SetSettingsStore(std::make_unique<backends::FileSettingsStore>(file));
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(controller->highScore, 0);
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    engine.StepSeconds(0.55);
    EXPECT_EQ(controller->highScore, 1);
    EXPECT_NE(controller->state, State::WaitForSequenceEnd) << "the next question has not begun";
    // Read back as a restarted app would, while this one is still in the game.
    backends::FileSettingsStore stored(file);
    EXPECT_EQ(stored.GetInt("GuessingGameHighScore", -1), 1);
}

TEST_F(ImpressionsGame, AStreakBelowTheBestLeavesTheStoredBestAlone) {
    settings->SetInt("GuessingGameHighScore", 5);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(controller->highScore, 5);
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    engine.StepSeconds(1);
    EXPECT_EQ(controller->gameScore, 1);
    EXPECT_EQ(controller->currentSessionHighScore, 1);
    EXPECT_EQ(settings->GetInt("GuessingGameHighScore", -1), 5);
}

TEST_F(ImpressionsGame, RunningOutOfTimeRevealsTheRightOptionWithoutAnyFlash) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(State::WaitForUserSelection));
    const int right = controller->randomImpressionIdx;
    engine.StepSeconds(5.0 + 2.0 / 60);
    EXPECT_EQ(controller->state, State::End);
    EXPECT_EQ(controller->numFailedGuess, 1);
    for (int k = 0; k < 4; ++k) {
        const std::string name = "OnOptionButtonClicked" + std::to_string(k);
        engine::GameObject* option = engine.Find(name);
        ASSERT_NE(option, nullptr);
        EXPECT_FALSE(option->GetComponent<engine::Button>()->interactable()) << name;
        const auto* controller = option->GetComponent<kelvan::OptionButtonController>();
        EXPECT_EQ(option->GetComponent<engine::Image>()->sprite,
                  k == right ? controller->selectedSprite : controller->defaultSprite)
            << name;
        EXPECT_EQ(controller->iconImage.get()->gameObject().activeSelf(), k == right) << name;
        EXPECT_FALSE(
            engine.FindAll("electricityLines" + std::to_string(k), true).front()->activeSelf())
            << "no flash around " << name;
    }
}

TEST_F(ImpressionsGame, APressedOptionFlashesItsOwnEffectGroupOnly) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Answer(false));
    const int pressed = (controller->randomImpressionIdx + 1) % 4;
    auto lines = [this](int k) {
        return engine.FindAll("electricityLines" + std::to_string(k), true).front();
    };
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(lines(k)->activeSelf(), k == pressed) << k;
    // On 0.7 s, off 0.7 s, on 0.7 s, then off.
    engine.StepSeconds(0.75);
    EXPECT_FALSE(lines(pressed)->activeSelf());
    engine.StepSeconds(0.7);
    EXPECT_TRUE(lines(pressed)->activeSelf());
    engine.StepSeconds(0.7);
    EXPECT_FALSE(lines(pressed)->activeSelf());
}

TEST_F(ImpressionsGame, AnOptionOutsideTheFourIsLoggedAndIgnored) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(State::WaitForUserSelection));
    controller->OnOptionButtonClicked(4);
    controller->OnOptionButtonClicked(-1);
    EXPECT_EQ(controller->state, State::WaitForUserSelection);
    EXPECT_TRUE(Logged("The Impressions game has no option 4."));
    EXPECT_EQ(controller->numCorrectGuess + controller->numFailedGuess, 0);
}

TEST_F(ImpressionsGame, LeavingReportsTheVisitOnceAndNothingForAVisitWithoutAnswers) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_NO_FATAL_FAILURE(Answer(false));
    controller->OnExitButtonClicked();
    controller->OnBackButtonClicked();
    std::vector<std::vector<std::pair<std::string, std::string>>> sent;
    for (const auto& event : analytics->TaggedEvents())
        if (event.name == "Guess_Mode_Played")
            sent.emplace_back(event.attributes.begin(), event.attributes.end());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent.front(),
                ::testing::UnorderedElementsAre(
                    std::pair<std::string, std::string>{"Correct_Guess", "1"},
                    std::pair<std::string, std::string>{"Failed_Guess", "1"},
                    std::pair<std::string, std::string>{"Max_Correct_Guesses_In_A_Row", "1"}));
}

TEST_F(ImpressionsGame, TheBackKeyLeavesForTheGamesMenu) {
    ASSERT_NO_FATAL_FAILURE(Start());
    engine.input().BackKey();
    engine.StepSeconds(0.3);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().second, kelvan::SceneNames::LoadingScene);
    EXPECT_EQ(LongLivedApp::game->GetNextSceneToLoad(), kelvan::SceneNames::PlayMenuScene);
}

TEST_F(ImpressionsGame, WorksWithoutAToyLink) {
    ASSERT_NO_FATAL_FAILURE(Enter(false));
    ASSERT_TRUE(ui.Click("OnCloseInstructionsButtonClicked"));
    // Nothing reports the end: the game goes on after the impression's length and 2 s.
    ASSERT_TRUE(StepUntil(State::WaitForUserSelection, 30));
}

}  // namespace
}  // namespace impressionstest
