/*
 * Plays the Find the Ball scene from a running search to its result and on to a second game. Every
 * test gets into the search through the fixture's StartGame. An outcome is then forced from
 * outside: BallFoundState set to 1 on the shared logic for a find, or secondsToPlay lowered for a
 * loss. Stepping the engine lets the controller react, and the tests read the centre image, the
 * clock labels, the recorded audio and the results sent. Audio and toy writes are lists that only
 * get longer in a test, so a position noted beforehand separates new entries from old ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Constants.h"
#include "engine/ui/LightningPath.h"
#include "protocol/RandomBuckets.h"
#include "tests/games/FindTheBallSceneFixture.h"

namespace {

using findtheballtest::FindTheBallSceneFixture;
using kelvan::FindTheBallController;
using ::testing::ElementsAre;

// Looks at the direct children of the group only, not deeper. The pointers stay the scene's
// property, so they must be fetched again after the scene is reloaded.
std::vector<engine::LightningPath*> Paths(engine::GameObject& group) {
    std::vector<engine::LightningPath*> paths;
    for (std::size_t i = 0; i < group.childCount(); ++i)
        for (auto* path : group.GetChild(i)->GetComponents<engine::LightningPath>())
            paths.push_back(path);
    return paths;
}

// ------------------------------------------------------------------------------ The clock

TEST_F(FindTheBallSceneFixture, TheSearchLoopsItsSoundThenCountsDownOnceAndLosesAtZero) {
    StartGame();
    EXPECT_EQ(CountAudio(0, "loop SFX_LOOP SFX_SearchLoop"), 1);
    // Six seconds put every step on a known side of the limits: 5.1 s left after 0.9 s, 4.9 s
    // after another 0.2 s, 0.9 s after 4 s more, and the last second runs past zero.
    controller->secondsToPlay = 6.0f;
    // Noted after the search loop has started, so a later count of that loop shows only whether it
    // was started a second time.
    const std::size_t sounds = audio->calls().size();
    engine.StepSeconds(0.9);
    EXPECT_EQ(CountAudio(sounds, "play SFX_LOOP SFX_CountDown"), 0) << "not above 5 s";
    engine.StepSeconds(0.2);
    EXPECT_EQ(CountAudio(sounds, "play SFX_LOOP SFX_CountDown"), 1);
    engine.StepSeconds(4.0);
    EXPECT_EQ(CountAudio(sounds, "play SFX_LOOP SFX_CountDown"), 1) << "played once";
    EXPECT_EQ(CountAudio(sounds, "loop SFX_LOOP SFX_SearchLoop"), 0);
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(controller->ShownCenterImage(), "Search");

    engine.StepSeconds(1.0);
    EXPECT_THAT(Clock(), ElementsAre("0", "00", "00"));
    EXPECT_EQ(controller->ShownCenterImage(), "NotFound");
    EXPECT_THAT(Results(), ElementsAre("False"));
    EXPECT_FALSE(controller->isSearchingForBall);
    EXPECT_FALSE(Shared().gameon);
    EXPECT_EQ(CountAudio(sounds, "play SFX MUS_LoseGame"), 1);
    EXPECT_EQ(logic->state, kelvan::FindTheBallLogic::GameState::GameState_Intro)
        << "the logic restarted";
}

TEST_F(FindTheBallSceneFixture, TheClockLabelsFollowTheTimeLeft) {
    StartGame();
    // The frame that follows takes one step off the clock, so that step is added first. The labels
    // then show 65.5 s, which is 1 minute, 5 seconds and 50 hundredths.
    controller->secondsToPlay = 65.5f + static_cast<float>(engine.FixedStep());
    engine.StepFrames(1);
    EXPECT_THAT(Clock(), ElementsAre("1", "05", "50"));
}

TEST_F(FindTheBallSceneFixture, TheSadLineWaitsForTheLosingTune) {
    StartGame();
    controller->secondsToPlay = 0.01f;
    const std::size_t sounds = audio->calls().size();
    engine.StepFrames(2);
    ASSERT_EQ(controller->ShownCenterImage(), "NotFound");
    EXPECT_EQ(CountAudio(sounds, "play VO Ch3_Final_DxVox_BX_Sad"), 0) << "the tune is playing";
    // Stops a tenth of a second before the result wait is over, so the sad line has to come while
    // the result is still on screen.
    engine.StepSeconds(FindTheBallController::SEC_WAIT_AFTER_RESULT - 0.1);
    const auto calls = AudioSince(sounds);
    const auto tune = std::find(calls.begin(), calls.end(), "play SFX MUS_LoseGame");
    const auto sad = std::find(calls.begin(), calls.end(), "play VO Ch3_Final_DxVox_BX_Sad");
    ASSERT_NE(tune, calls.end());
    // Must stop the test here: a missing line would leave sad at the end of the list, and the
    // order check below would then pass for nothing.
    ASSERT_NE(sad, calls.end()) << "the tune is shorter than the result wait";
    EXPECT_LT(tune, sad);
}

// ------------------------------------------------------------------------------- A find

TEST_F(FindTheBallSceneFixture, AFindIsReportedOnceAndStopsTheClockAndTheSearchLoop) {
    StartGame();
    engine.StepSeconds(10);
    const std::size_t sounds = audio->calls().size();
    // Stands in for a sighting. The controller picks the value up in the next frame, so nothing
    // has changed until the engine steps.
    Shared().BallFoundState = 1;
    engine.StepFrames(1);
    EXPECT_EQ(controller->ShownCenterImage(), "Found");
    EXPECT_THAT(Results(), ElementsAre("True"));
    const float left = controller->secondsToPlay;
    // 120 s less the 10 s just played, with a little room for the single frames stepped around
    // them.
    EXPECT_NEAR(left, 110.0f, 0.1f);
    const auto calls = AudioSince(sounds);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "stop SFX_LOOP"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "play SFX MUS_WinGame"), calls.end());

    engine.StepSeconds(3);
    EXPECT_THAT(Results(), ElementsAre("True")) << "reported once";
    EXPECT_EQ(controller->secondsToPlay, left) << "the clock stopped";
    EXPECT_EQ(CountAudio(sounds, "play SFX MUS_WinGame"), 1);
}

TEST_F(FindTheBallSceneFixture, TheResultPlaysASequenceFromItsBucket) {
    // The fixture leaves the toy unconnected, and this test counts commands written to it, so the
    // connection comes before the game.
    ConnectToy();
    StartGame();
    const std::size_t mark = Mark();
    Shared().BallFoundState = 1;
    engine.StepFrames(1);
    int played = 0;
    // The sequence is picked at random, so the writes for every id in the bucket are added up. The
    // sum is 1 whichever id was drawn, and 0 or 2 if none or two were sent.
    for (std::uint8_t id : kelvan::RandomBuckets::BallFound)
        played += CountSince(mark, kelvan::Commands::PlaySequence(1, id));
    EXPECT_EQ(played, 1);
}

TEST_F(FindTheBallSceneFixture, TheWiresFlashForTwoAndAHalfSecondsInTheResultsColour) {
    struct Case {
        bool found;
        engine::Color glow;
    };
    for (const Case& c : {Case{true, kelvan::Constants::ELECTRICITY_GREEN_GLOW},
                          Case{false, kelvan::Constants::ELECTRICITY_RED_GLOW}}) {
        // Loads the scene anew for each colour, which also renews the fixture's controller
        // pointer. The wires and their paths are therefore looked up again inside the loop.
        StartGame();
        if (c.found)
            Shared().BallFoundState = 1;
        else
            controller->secondsToPlay = 0.001f;
        engine.StepFrames(1);
        engine::GameObject* wires = controller->electricityEffects.get();
        ASSERT_NE(wires, nullptr);
        EXPECT_TRUE(wires->activeSelf()) << c.found;
        const auto paths = Paths(*wires);
        ASSERT_FALSE(paths.empty());
        for (engine::LightningPath* path : paths) {
            EXPECT_EQ(path->boltColor, kelvan::Constants::ELECTRICITY_TINT);
            EXPECT_EQ(path->glowColor, c.glow);
            EXPECT_TRUE(path->repeat);
        }
        // The checks fall at 0.3, 0.55, 2.4 and 2.6 s after the result. With quarter-second phases
        // the first is in the second phase (off) and the next in the third (on), and the last two
        // lie on either side of 2.5 s.
        engine.StepSeconds(0.3);
        EXPECT_FALSE(paths.front()->repeat) << "the second quarter second is off";
        engine.StepSeconds(0.25);
        EXPECT_TRUE(paths.front()->repeat) << "and the third on again";
        engine.StepSeconds(1.85);
        EXPECT_TRUE(wires->activeSelf()) << "at 2.4 s";
        engine.StepSeconds(0.2);
        EXPECT_FALSE(wires->activeSelf()) << "hidden after 2.5 s";
    }
}

// ------------------------------------------------------------------------------ Play again

TEST_F(FindTheBallSceneFixture, FiveSecondsAfterTheResultPlayAgainShowsWithTheMusic) {
    StartGame();
    Shared().BallFoundState = 1;
    engine.StepFrames(1);
    EXPECT_TRUE(controller->isAdvancingStateOnSequenceEnded);
    const std::size_t sounds = audio->calls().size();
    // 4.9 s and then 5.1 s, one check on each side of the five-second wait. The flag
    // isAdvancingStateOnSequenceEnded is up during the wait and down once the screen has changed.
    engine.StepSeconds(4.9);
    EXPECT_EQ(controller->ShownCenterImage(), "Found");
    EXPECT_FALSE(ui.IsActive("OnPlayAgainButtonClicked"));
    engine.StepSeconds(0.2);
    EXPECT_FALSE(controller->isAdvancingStateOnSequenceEnded);
    EXPECT_EQ(controller->ShownCenterImage(), "PlayAgain");
    EXPECT_TRUE(ui.IsActive("OnPlayAgainButtonClicked"));
    EXPECT_EQ(CountAudio(sounds, "loop MUSIC Kelvane30secLoop_V3"), 1);
}

TEST_F(FindTheBallSceneFixture, PlayAgainShowsTwoMinutesAndGoesBackThroughTheBallCheck) {
    StartGame();
    controller->secondsToPlay = 0.01f;
    engine.StepFrames(1);
    engine.StepSeconds(5.1);
    ASSERT_EQ(controller->ShownCenterImage(), "PlayAgain");
    EXPECT_THAT(Clock(), ElementsAre("0", "00", "00"));
    // Values left over from a game are put in by hand, so the zeros expected after the click can
    // only come from the reset.
    Shared().seenagainflag = 1;
    Shared().BXSeenTimer = 3.0f;
    const std::size_t sounds = audio->calls().size();
    ASSERT_TRUE(ui.Click("OnPlayAgainButtonClicked"));
    EXPECT_THAT(Clock(), ElementsAre("2", "00", "00"));
    EXPECT_EQ(controller->ShownCenterImage(), "ShowPressTheBall");
    EXPECT_EQ(Shared().seenagainflag, 0);
    EXPECT_EQ(Shared().BXSeenTimer, 0.0f);
    EXPECT_FALSE(controller->hasStartedCountdown);
    EXPECT_FALSE(ui.IsActive("OnPlayAgainButtonClicked"));
    engine.StepSeconds(1);
    EXPECT_THAT(Clock(), ElementsAre("2", "00", "00")) << "before the ball check has passed";
    // The whole list is compared, so a stop or a second start of the music would fail here as well
    // as a missing button sound.
    EXPECT_THAT(AudioSince(sounds), ElementsAre("play SFX SFX_ButtonPress")) << "music goes on";

    ShowBall();
    EXPECT_EQ(controller->ShownCenterImage(), "PlaceBall");
    ASSERT_TRUE(ui.Click("OnStartButtonPressed"));
    engine.StepSeconds(1);
    EXPECT_EQ(controller->ShownCenterImage(), "Search");
    EXPECT_NEAR(controller->secondsToPlay, 119.0f, 0.1f);
    Shared().BallFoundState = 1;
    engine.StepFrames(1);
    // The results of both games add up in one list: the first ran out of time, the second ended in
    // a find.
    EXPECT_THAT(Results(), ElementsAre("False", "True")) << "one result per game";
}

}  // namespace
