/*
 * Plays whole games in the running app, with clicks, a ball that is moved about and a toy that is
 * picked up, and checks what the screen, sounds, result events and commands to the toy make of
 * them. A test enters the scene, starts the game and usually steps on to the prompt, in that
 * order, since each step relies on the one before. Waits are counted in frames of 1/16 s, so the 6
 * s before a prompt are 96 frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Constants.h"
#include "engine/ui/LightningPath.h"
#include "games/FindTheBallController.h"
#include "games/GenericBallLogic.h"
#include "tests/games/HotAndColdSceneFixture.h"

namespace {

using hotandcoldtest::HotAndColdSceneFixture;
using kelvan::HotAndColdController;
using kelvan::LIGHT_COLOR;
using kelvan::PulsingState;
using GameState = kelvan::HotAndColdLogic::GameState;
using Bar = kelvan::FindTheBallController::LIGHT_BAR_STATE;

using HotAndColdScene = HotAndColdSceneFixture;

TEST_F(HotAndColdScene, OpensWithTheAnswerButtonsLockedTenBarsAColumnAndItsOwnLogicAsInstance) {
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(kelvan::GenericBallLogic::Instance(engine), logic);
    // This pointer stays null here, so the tests reach the logic through the scene's instance or
    // through the fixture.
    EXPECT_EQ(controller->balllogic.get(), nullptr) << "no Find the Ball logic in this scene";
    EXPECT_EQ(controller->NUM_LIGHT_BARS, 10);
    EXPECT_EQ(controller->leftLightBar.size(), 10u);
    EXPECT_EQ(controller->rightLightBar.size(), 10u);
    EXPECT_FALSE(Hot().interactable());
    EXPECT_FALSE(Cold().interactable());
    EXPECT_EQ(controller->numHot, 0);
    EXPECT_EQ(controller->numCold, 0);
    EXPECT_TRUE(Logged("InstantiateLightBars Hot and Cold"));
    // The toy's infrared reports are switched on, so the ball check can pass.
    EXPECT_TRUE(world->firmware().reportingInfrared());
}

TEST_F(HotAndColdScene, StartSetsTwoMinutesSilentlyAndSixSecondsLaterAsksWhereWithPulsingButtons) {
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // Taken after the start, so it counts the prompt's sound only; the fixture's earlier mark
    // covers the press itself.
    const std::size_t mark = AudioMark();
    // The click's release was the last frame: the clock has run for one frame since.
    EXPECT_NEAR(controller->secondsToPlay, 120.0 - 1.0 / FPS, 1e-4);
    EXPECT_TRUE(controller->isSearchingForBall);
    EXPECT_TRUE(kelvan::GenericBallLogic::Instance(engine)->gameon);
    EXPECT_EQ(controller->ShownCenterImage(), "Search");
    EXPECT_EQ(Plays(beforeStart, "SFX_ButtonPress"), 0) << "start plays no button sound";

    // 6 s from the frame the press was handled in.
    EXPECT_EQ(UntilPrompt(), 6 * FPS);
    EXPECT_TRUE(Hot().interactable());
    EXPECT_TRUE(Cold().interactable());
    EXPECT_EQ(Plays(mark, "SFX_GameTakeYourTurn"), 1);
    // Set while the player is asked and cleared by the answer; the debug text shows the opposite
    // value as whether a find is allowed.
    EXPECT_TRUE(kelvan::GenericBallLogic::Instance(engine)->nofindballduringuserinput);
    EXPECT_EQ(logic->state, GameState::GameState_WaitStart);

    // One grow-and-shrink a second, 1.1 at its widest, both buttons alike.
    const std::vector<float> scales = {1.0125f, 1.025f, 1.0375f, 1.05f,  1.0625f, 1.075f,
                                       1.0875f, 1.1f,   1.0875f, 1.075f, 1.0625f, 1.05f,
                                       1.0375f, 1.025f, 1.0125f, 1.0f,   1.0125f};
    // The frame that shows the prompt does not move the pulse yet: the first frame stepped here
    // gives the first 0.0125. Eight frames lead to 1.1 and eight more back to 1.0.
    for (std::size_t i = 0; i < scales.size(); ++i) {
        engine.StepFrames(1);
        EXPECT_NEAR(ScaleOf(Hot()), scales[i], 1e-4) << "frame " << i + 1 << " of the pulse";
        EXPECT_EQ(ScaleOf(Cold()), ScaleOf(Hot())) << "frame " << i + 1 << " of the pulse";
    }
}

TEST_F(HotAndColdScene, AnAnswerCountsOnceStopsThePulseAndAsksAgainSixSecondsLater) {
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    UntilPrompt();
    // Four frames into the pulse the buttons are about 1.05 in size, so the scale of exactly 1
    // after the answer shows that they were reset and not merely stopped.
    Seconds(0.25);
    const std::size_t mark = AudioMark();
    ASSERT_TRUE(ui.Click("OnHotButtonClicked"));
    // A click on a locked button is refused, and the counts below show that it adds nothing.
    EXPECT_FALSE(ui.Click("OnHotButtonClicked")) << "the buttons lock at once";
    EXPECT_FALSE(ui.Click("OnColdButtonClicked"));
    EXPECT_EQ(controller->numHot, 1);
    EXPECT_EQ(controller->numCold, 0);
    EXPECT_EQ(Plays(mark, "SFX_ButtonPress"), 1);
    EXPECT_EQ(controller->ShownCenterImage(), "Hot");
    EXPECT_EQ(controller->pulsingState, PulsingState::NotPulsing);
    EXPECT_EQ(ScaleOf(Hot()), 1.0f);
    EXPECT_EQ(ScaleOf(Cold()), 1.0f);
    EXPECT_FALSE(kelvan::GenericBallLogic::Instance(engine)->nofindballduringuserinput);
    // The hot wire flashes red on its own.
    EXPECT_TRUE(controller->hotWireElectricityEffects->activeInHierarchy());
    EXPECT_FALSE(controller->coldWireElectricityEffects->activeSelf());
    const auto* bolt =
        controller->hotWireElectricityEffects->GetComponentInChildren<engine::LightningPath>();
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->glowColor, kelvan::Constants::ELECTRICITY_RED_GLOW);
    EXPECT_EQ(bolt->boltColor, kelvan::Constants::ELECTRICITY_TINT);
    // 16 * 5 / 2 = 40 frames. Multiplying first keeps the whole-number division exact.
    const int flashFrames = FPS * 5 / 2;
    engine.StepFrames(flashFrames);
    EXPECT_FALSE(controller->hotWireElectricityEffects->activeSelf()) << "for 2.5 s";

    // 6 s from the frame the press was handled in, which the refused clicks' frames are part of.
    EXPECT_EQ(UntilPrompt(), 6 * FPS - flashFrames);
    ASSERT_TRUE(ui.Click("OnColdButtonClicked"));
    EXPECT_EQ(controller->numHot, 1);
    EXPECT_EQ(controller->numCold, 1);
    EXPECT_EQ(controller->ShownCenterImage(), "Cold");
}

// One answer button with the light mode it should set and the colour expected of every bar in each
// column.
struct ColumnCase {
    const char* button;
    LIGHT_COLOR mode;
    Bar left;
    Bar right;
};

// The scene fixture is already a test class, so only the parameter interface is added to it, which
// is what TEST_P needs.
class HotAndColdLightBars : public HotAndColdSceneFixture,
                            public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(HotAndColdLightBars, AnAnswerLightsItsOwnColumnSteadilyAndTheOtherShowsOff) {
    const ColumnCase& c = GetParam();
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    UntilPrompt();
    ASSERT_TRUE(ui.Click(c.button));
    EXPECT_EQ(controller->lightColor, c.mode);
    // Three blink periods: a colour never blinks.
    for (int frame = 0; frame < 3 * FPS; ++frame) {
        for (int i = 0; i < controller->NUM_LIGHT_BARS; ++i) {
            // An assertion, not an expectation: it ends the test at the first wrong bar instead of
            // reporting up to 960 of them, 48 frames of 20 bars.
            ASSERT_EQ(HotAndColdController::LightBarColour(controller->leftLightBar[i]), c.left)
                << "left bar " << i << " at frame " << frame;
            ASSERT_EQ(HotAndColdController::LightBarColour(controller->rightLightBar[i]), c.right)
                << "right bar " << i << " at frame " << frame;
        }
        engine.StepFrames(1);
    }
}

// The button's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EachAnswer, HotAndColdLightBars,
    ::testing::Values(ColumnCase{"OnHotButtonClicked", LIGHT_COLOR::RED, Bar::RED, Bar::OFF},
                      ColumnCase{"OnColdButtonClicked", LIGHT_COLOR::BLUE, Bar::OFF, Bar::BLUE}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(HotAndColdScene, TheGreenColumnsBlinkInACheckerboardWhileTheSearchBegins) {
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // Where the blink stands at this moment is not assumed. The first bar's colour is remembered,
    // and the others, and the same bar later on, are compared with it.
    const Bar first = HotAndColdController::LightBarColour(controller->leftLightBar[0]);
    EXPECT_NE(first, HotAndColdController::LightBarColour(controller->leftLightBar[1]));
    EXPECT_EQ(first, HotAndColdController::LightBarColour(controller->rightLightBar[0]));
    Seconds(1);
    EXPECT_NE(first, HotAndColdController::LightBarColour(controller->leftLightBar[0]))
        << "a second later the checkerboard has flipped";
}

TEST_F(HotAndColdScene, AFoundBallWhileThePromptIsPendingCancelsItAndReportsTheCounts) {
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // Half of the 6 s wait, so the prompt is still pending when the ball is found.
    Seconds(3);
    const std::size_t mark = AudioMark();
    // What the chase sets when the toy reaches its ball.
    kelvan::GenericBallLogic::Instance(engine)->BallFoundState = 1;
    engine.StepFrames(1);
    EXPECT_EQ(controller->ShownCenterImage(), "Found");
    EXPECT_FALSE(controller->IsRoutineRunning(HotAndColdController::DELAYED_PROMPT_ROUTINE));
    // With the 3 s before, this goes past the 6 s at which the prompt would have come, so its
    // absence shows that it was cancelled and not merely late.
    Seconds(4);
    EXPECT_NE(controller->ShownCenterImage(), "Where");
    EXPECT_EQ(Plays(mark, "SFX_GameTakeYourTurn"), 0);
    EXPECT_FALSE(Hot().interactable());
    EXPECT_FALSE(Cold().interactable());
    // A game that ends before any answer still reports, with both counts at 0.
    EXPECT_EQ(HotAndColdResults(),
              (std::vector<std::string>{"Hot_Pressed=0 Cold_Pressed=0 Ball_Found=True"}));
}

TEST_F(HotAndColdScene, CountsCarryOverIntoTheNextGameAndGoWithEachResult) {
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    UntilPrompt();
    ASSERT_TRUE(ui.Click("OnHotButtonClicked"));
    UntilPrompt();
    ASSERT_TRUE(ui.Click("OnColdButtonClicked"));
    UntilPrompt();
    ASSERT_TRUE(ui.Click("OnColdButtonClicked"));
    // The clock runs out with the ball not found.
    Seconds(controller->secondsToPlay + 0.25);
    EXPECT_EQ(controller->ShownCenterImage(), "NotFound");
    EXPECT_EQ(HotAndColdResults(),
              (std::vector<std::string>{"Hot_Pressed=1 Cold_Pressed=2 Ball_Found=False"}));

    // The next game of the same visit.
    Seconds(kelvan::FindTheBallController::SEC_WAIT_AFTER_RESULT + 0.25);
    ASSERT_TRUE(ui.Click("OnPlayAgainButtonClicked"));
    // The next game goes through the ball check again, which is why the whole start is repeated
    // and not just the click.
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    UntilPrompt();
    ASSERT_TRUE(ui.Click("OnHotButtonClicked"));
    Seconds(1);
    kelvan::GenericBallLogic::Instance(engine)->BallFoundState = 1;
    engine.StepFrames(1);
    // The counts are totals for the visit: the second game had one hot answer and no cold one, yet
    // it reports 2 and 2.
    EXPECT_EQ(HotAndColdResults(),
              (std::vector<std::string>{"Hot_Pressed=1 Cold_Pressed=2 Ball_Found=False",
                                        "Hot_Pressed=2 Cold_Pressed=2 Ball_Found=True"}));
}

TEST_F(HotAndColdScene, PickingTheToyUpAsksAtOnceAndStopsItEveryFrameItIsHeld) {
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    Seconds(1);
    // If the logic were already waiting, the pick-up would interrupt nothing and the test would
    // prove little.
    ASSERT_NE(logic->state, GameState::GameState_WaitStart) << "the first run is under way";
    const std::size_t sounds = AudioMark();
    world->control().PickUp();
    // The toy's report takes some frames to arrive, so up to a second is allowed, still far short
    // of the regular prompt.
    for (int frame = 0; frame < FPS && !controller->IsCenterImageShown("Where"); ++frame)
        engine.StepFrames(1);
    EXPECT_TRUE(controller->IsCenterImageShown("Where")) << "long before the 6 s prompt";
    EXPECT_TRUE(controller->showwherepopactive);
    EXPECT_TRUE(Hot().interactable());
    EXPECT_EQ(controller->pulsingState, PulsingState::Enlarging);

    // Counting starts once the prompt is up, so each of the 32 frames that follow belongs to the
    // time the toy is held.
    const std::size_t writes = WriteMark();
    const int held = 2 * FPS;
    Seconds(2);
    // Frames of 1/16 s are longer than the link's 50 ms between repeated commands.
    const int stops = WritesOf(writes, kelvan::Commands::SetRCDrivingSpeedAndDirection(0, 0));
    // The two bounds together demand exactly 32 stops; keeping them apart lets a failure say
    // whether stops are missing or doubled.
    EXPECT_GE(stops, held) << "a stop every frame while the toy is held";
    EXPECT_LE(stops, held) << "but only one a frame, however often the turn is asked for";
    EXPECT_EQ(logic->state, GameState::GameState_WaitStart);
    // The logic raises its request every frame, but the controller must turn the repeats into a
    // single prompt.
    EXPECT_EQ(Plays(sounds, "SFX_GameTakeYourTurn"), 1) << "the prompt is raised once";
    // A pick-up asks the question without counting as an answer.
    EXPECT_EQ(controller->numHot + controller->numCold, 0);
}

// The toy chasing its ball by itself when the child is asked: the turn ends the chase and the
// app takes the toy back at once, rather than leaving it out of app control.
TEST_F(HotAndColdScene, APromptDuringTheToysOwnChaseTakesTheToyBack) {
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    UntilPrompt();
    ASSERT_TRUE(ui.Click("OnHotButtonClicked"));
    Seconds(0.75);
    // The ball rolls into view ahead of the toy during the hot run.
    const sim::Pose toy = world->room().toy();
    const double heading = toy.headingDegrees * 3.14159265358979 / 180.0;
    world->control().MoveBall(
        {toy.position.x + 0.7 * std::cos(heading), toy.position.y + 0.7 * std::sin(heading)});
    for (int frame = 0; frame < 2 * FPS && logic->state != GameState::GameState_SeenBall; ++frame)
        engine.StepFrames(1);
    ASSERT_EQ(logic->state, GameState::GameState_SeenBall) << "the toy never saw its ball";
    // Gives the chase command time to reach the toy. The two assertions after it make sure the toy
    // really is chasing and out of app mode, or the checks at the end would pass without anything
    // having happened.
    engine.StepFrames(2);
    ASSERT_TRUE(world->firmware().modes().chasing());
    ASSERT_FALSE(world->firmware().inAppMode());

    world->control().PickUp();
    for (int frame = 0; frame < FPS && !controller->showwherepopactive; ++frame)
        engine.StepFrames(1);
    ASSERT_TRUE(controller->showwherepopactive);
    // Taking the toy back also needs a command to reach it, so the toy's own modes are read two
    // frames later.
    engine.StepFrames(2);
    EXPECT_EQ(logic->state, GameState::GameState_WaitStart);
    EXPECT_TRUE(link->isStayingInAppMode);
    EXPECT_TRUE(world->firmware().inAppMode()) << "the keep-alive went out";
    EXPECT_FALSE(world->firmware().modes().chasing());
}

TEST_F(HotAndColdScene, TheDebugTextNamesTheGameStateAndWhetherAChaseMayStart) {
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    const std::string text = controller->DebugText();
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins. The words run together because the text has no separator there.
    EXPECT_EQ(text.rfind("ALLOW FIND TrueSQUEAK ", 0), 0u) << text;
    // Only the beginning of the state's name is checked, as the state depends on how far the run
    // has come.
    EXPECT_NE(text.find("\r\nState GameState_"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nFound 0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nSaved GameIRState_NONE\r\n"), std::string::npos) << text;
    UntilPrompt();
    // The same flag has turned to False because the player is now being asked.
    EXPECT_EQ(controller->DebugText().rfind("ALLOW FIND False", 0), 0u);
}

// Play again arms the next game at once, but the game only begins with the start button: the
// toy stays where it is through the ball check, even when the child picks it up there.
TEST_F(HotAndColdScene, AfterPlayAgainTheToyWaitsForStartEvenWhenPickedUp) {
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    UntilPrompt();
    ASSERT_TRUE(ui.Click("OnHotButtonClicked"));
    // The clock runs out in the middle of the hot run.
    Seconds(0.5);
    // Confirms that the run is still ramping up, so the clock really does stop the game while the
    // toy is moving.
    ASSERT_EQ(logic->state, GameState::GameState_DrivingRampUp);
    // Shortens the clock directly. 0.1 s is less than two frames, so the half second below is
    // ample for the result to appear.
    controller->secondsToPlay = 0.1f;
    Seconds(0.5);
    ASSERT_EQ(controller->ShownCenterImage(), "NotFound");
    Seconds(kelvan::FindTheBallController::SEC_WAIT_AFTER_RESULT + 0.25);
    ASSERT_TRUE(ui.Click("OnPlayAgainButtonClicked"));

    // Both marks follow the click on play again, so the drives of the first game are not counted.
    const std::size_t writes = WriteMark();
    const std::size_t sounds = AudioMark();
    Seconds(1);
    world->control().PickUp();
    Seconds(2);
    EXPECT_NE(controller->ShownCenterImage(), "Where");
    EXPECT_FALSE(Hot().interactable());
    EXPECT_EQ(Plays(sounds, "SFX_GameTakeYourTurn"), 0);
    int driving = 0;
    for (std::size_t i = writes; i < central->writes.size(); ++i) {
        const auto& bytes = central->writes[i].bytes;
        // Counts writes that begin with 0x83 and have a value other than 0 in either of the next
        // two bytes. Repeated stops are therefore allowed; only movement is not.
        if (!bytes.empty() && bytes[0] == 0x83 && (bytes[1] != 0 || bytes[2] != 0)) ++driving;
    }
    EXPECT_EQ(driving, 0) << "no driving command before the start button";
}

// The toy picked up early raises the prompt before the 6 s are up; the answer that follows
// starts its own 6 s, and the start's wait, still pending, must not cut its run short.
TEST_F(HotAndColdScene, AnAnswerToAPromptRaisedByAPickUpGetsItsFullSixSeconds) {
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    Seconds(1);
    world->control().PickUp();
    for (int frame = 0; frame < FPS && !controller->IsCenterImageShown("Where"); ++frame)
        engine.StepFrames(1);
    ASSERT_TRUE(controller->IsCenterImageShown("Where"));
    // Put down before the answer, because a toy still held would go on asking for the prompt.
    world->control().PutDown();
    Seconds(0.5);
    const std::size_t sounds = AudioMark();
    ASSERT_TRUE(ui.Click("OnHotButtonClicked"));
    // Past the start's 6 s: the hot run goes on.
    Seconds(5);
    EXPECT_EQ(controller->ShownCenterImage(), "Hot");
    EXPECT_EQ(Plays(sounds, "SFX_GameTakeYourTurn"), 0);
    // 96 - 80 = 16 frames, the last second of the answer's own wait.
    EXPECT_EQ(UntilPrompt(), 6 * FPS - 5 * FPS) << "6 s after the answer";
}

}  // namespace
