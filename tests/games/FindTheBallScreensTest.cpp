/*
 * Checks what the player sees before and around the search: the clock text, the order of the
 * centre images and the two columns of light bars. The clock test needs no scene, because
 * ClockText works on a plain number. The others load the scene with Enter and go as far as they
 * need, closing the instructions and then showing the ball, which leads to "PlaceBall" and its
 * start button. Timed changes are checked shortly before and shortly after the moment they are
 * due.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/Button.h"
#include "tests/games/FindTheBallSceneFixture.h"

namespace {

using findtheballtest::FindTheBallSceneFixture;
using kelvan::FindTheBallController;
using ::testing::ElementsAre;
using Colour = FindTheBallController::LIGHT_BAR_STATE;

// ------------------------------------------------------------------------------------ Clock

TEST(FindTheBallClock, ShowsMinutesSecondsAndHundredthsTruncated) {
    struct Case {
        float seconds;
        const char* minutes;
        const char* secs;
        const char* hundredths;
    };
    // Fractions are cut, not rounded: 4.999 gives 04 and 99, and 59.999 stays below a full minute.
    // A negative time shows zeros, as the last frame can carry the clock past zero. NaN needs its
    // own row because it compares false with everything, so a check for "less than zero" alone
    // would let it through.
    for (const Case& c : {Case{120.0f, "2", "00", "00"}, Case{65.5f, "1", "05", "50"},
                          Case{4.999f, "0", "04", "99"}, Case{59.999f, "0", "59", "99"},
                          Case{60.0f, "1", "00", "00"}, Case{0.5f, "0", "00", "50"},
                          Case{0.0f, "0", "00", "00"}, Case{-0.3f, "0", "00", "00"},
                          Case{std::numeric_limits<float>::quiet_NaN(), "0", "00", "00"}}) {
        const auto labels = FindTheBallController::ClockText(c.seconds);
        EXPECT_EQ(labels.minutes, c.minutes) << c.seconds;
        EXPECT_EQ(labels.seconds, c.secs) << c.seconds;
        EXPECT_EQ(labels.hundredths, c.hundredths) << c.seconds;
    }
}

// ---------------------------------------------------------------------------------- Screens

TEST_F(FindTheBallSceneFixture, OpensOnTheInstructionsWithNoCentreImageAndNoClock) {
    Enter();
    EXPECT_TRUE(ui.IsActive("instructionsPopup"));
    // An empty name means that none of the centre images is active.
    EXPECT_EQ(controller->ShownCenterImage(), "");
    EXPECT_FALSE(engine::IsActiveSelf(controller->timer));
    EXPECT_EQ(controller->centerImages.size(), 8u);
    // None of the images is showing yet, so the search has to include inactive objects. Exactly
    // one hit per name matters because images are chosen by name.
    for (const char* name : {"ShowPressTheBall", "PlaceBall", "Search", "Found", "NotFound",
                             "PlayAgain", "ShowPressTheBall2", "PlaceBall2"})
        EXPECT_EQ(engine.FindAll(name, true).size(), 1u) << name;
}

TEST_F(FindTheBallSceneFixture, ClosingTheInstructionsStartsTheBallCheck) {
    Enter();
    const std::size_t sounds = audio->calls().size();
    // Raised before the instructions close, so the flag is already up at the moment the ball check
    // begins.
    link->IRStateReceived = true;
    CloseInstructions();
    EXPECT_FALSE(ui.IsActive("instructionsPopup"));
    EXPECT_TRUE(engine::IsActiveSelf(controller->timer));
    // An old report does not count: the check waits for a new one.
    EXPECT_EQ(controller->ShownCenterImage(), "ShowPressTheBall");
    EXPECT_TRUE(controller->checkIROnFlag);
    EXPECT_THAT(AudioSince(sounds), ElementsAre("play SFX SFX_ButtonPress"));
}

TEST_F(FindTheBallSceneFixture, TheBallCheckShowsTheReminderAfterFifteenSeconds) {
    Enter();
    CloseInstructions();
    // 14.9 s and then 15.1 s since the ball check began, on either side of the reminder. The five
    // seconds after that show that the reminder neither goes away nor repeats the change.
    engine.StepSeconds(14.9);
    EXPECT_EQ(controller->ShownCenterImage(), "ShowPressTheBall");
    engine.StepSeconds(0.2);
    EXPECT_EQ(controller->ShownCenterImage(), "ShowPressTheBall2");
    engine.StepSeconds(5);
    EXPECT_EQ(controller->ShownCenterImage(), "ShowPressTheBall2")
        << "stays until the ball is seen";
    ShowBall();
    EXPECT_EQ(controller->ShownCenterImage(), "PlaceBall");
}

TEST_F(FindTheBallSceneFixture, SeeingTheBallAsksToPlaceItWithTheHelloLineASecondLater) {
    Enter();
    CloseInstructions();
    // Noted after the instructions are closed, which keeps the sound of that button out of the
    // lists below.
    const std::size_t sounds = audio->calls().size();
    ShowBall();
    EXPECT_EQ(controller->ShownCenterImage(), "PlaceBall");
    EXPECT_FALSE(controller->checkIROnFlag);
    EXPECT_TRUE(ui.IsActive("OnStartButtonPressed"));
    EXPECT_EQ(Shared().BallFoundState, 0);
    EXPECT_FALSE(link->IRStateReceived) << "the reading is cleared for the game";
    // The hello line is due one second after the sighting, so at 0.9 s only the chime may be in
    // the list and at 1.1 s both are, in this order.
    engine.StepSeconds(0.9);
    EXPECT_THAT(AudioSince(sounds), ElementsAre("play SFX SFX_Correct"));
    engine.StepSeconds(0.2);
    EXPECT_THAT(AudioSince(sounds),
                ElementsAre("play SFX SFX_Correct", "play VO Ch3_Final_DxVox_BX_Hello"));
}

TEST_F(FindTheBallSceneFixture, TheStartButtonDoesNothingUnlessPlaceBallIsShown) {
    Enter();
    // In each phase before "PlaceBall", pressing start leaves everything as it was.
    for (int phase = 0; phase < 2; ++phase) {
        // Phase 0 runs with the instructions still open and no centre image, phase 1 during the
        // ball check with "ShowPressTheBall" showing.
        if (phase == 1) CloseInstructions();
        const std::string shown = controller->ShownCenterImage();
        // Called on the controller and not clicked through the UI, so the handler itself has to
        // refuse, whether or not its button can be reached.
        controller->OnStartButtonPressed();
        engine.StepFrames(1);
        EXPECT_FALSE(controller->isSearchingForBall) << phase;
        EXPECT_FALSE(Shared().gameon) << phase;
        EXPECT_EQ(controller->ShownCenterImage(), shown) << phase;
    }
    ShowBall();
    const std::size_t sounds = audio->calls().size();
    controller->OnStartButtonPressed();
    EXPECT_TRUE(controller->isSearchingForBall);
    EXPECT_TRUE(Shared().gameon);
    // No frame has run since the press, so the clock still holds the full time and can be compared
    // exactly.
    EXPECT_EQ(controller->secondsToPlay, FindTheBallController::MAX_SEC_TO_PLAY);
    EXPECT_EQ(controller->ShownCenterImage(), "Search");
    EXPECT_EQ(logic->state, kelvan::FindTheBallLogic::GameState::GameState_Turn);
    EXPECT_THAT(AudioSince(sounds), ElementsAre("play SFX SFX_ButtonPress"));
    // Pressing it again during the search restarts nothing.
    engine.StepSeconds(1);
    // A second has gone by, so a restart would show as a jump back to the full time. No frame runs
    // between this reading and the comparison, so only the press could change it.
    const float left = controller->secondsToPlay;
    controller->OnStartButtonPressed();
    EXPECT_EQ(controller->secondsToPlay, left);
}

TEST_F(FindTheBallSceneFixture, OnlyOneCentreImageIsVisibleAtATime) {
    Enter();
    // The unknown name comes last, while "Search" is showing: it must hide that image and show
    // nothing in its place.
    for (const char* name : {"Found", "PlaceBall2", "Search", "NoSuchImage"}) {
        controller->DisplayCenterImage(name);
        int visible = 0;
        for (const auto& image : controller->centerImages)
            visible += engine::IsActiveSelf(image) ? 1 : 0;
        EXPECT_EQ(visible, std::string(name) == "NoSuchImage" ? 0 : 1) << name;
    }
}

// ------------------------------------------------------------------------------- Light bars

TEST_F(FindTheBallSceneFixture, BuildsFourteenNamedBarsPerColumnWithTheLeftOneInACheckerboard) {
    Enter();
    ASSERT_EQ(controller->leftLightBar.size(), 14u);
    ASSERT_EQ(controller->rightLightBar.size(), 14u);
    for (std::size_t i = 0; i < 14; ++i) {
        char left[32], right[32];
        // Two digits with a leading zero, from LeftLightBar00 to LeftLightBar13. The longest name
        // has 15 characters and fits the buffer with its end mark.
        std::snprintf(left, sizeof left, "LeftLightBar%02zu", i);
        std::snprintf(right, sizeof right, "RightLightBar%02zu", i);
        engine::GameObject* l = controller->leftLightBar[i].get();
        engine::GameObject* r = controller->rightLightBar[i].get();
        ASSERT_TRUE(l && r);
        EXPECT_EQ(l->name(), left);
        EXPECT_EQ(r->name(), right);
        EXPECT_EQ(l->parent(), controller->leftLightBarsParent.get());
        EXPECT_EQ(r->parent(), controller->rightLightBarsParent.get());
        // Each bar hangs 38 units below the one before it: the first at 0, the last at -494.
        EXPECT_FLOAT_EQ(l->rectTransform().anchoredPosition.y, -38.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(l->rectTransform().localScale.x, 1.0f);
        // Stops the test if the count is wrong, since the lines below reach for children 0 to 3 by
        // position. Their order is part of what is checked.
        ASSERT_EQ(l->childCount(), 4u);
        EXPECT_EQ(l->GetChild(0)->name(), "OFF");
        EXPECT_EQ(l->GetChild(1)->name(), "RED");
        EXPECT_EQ(l->GetChild(2)->name(), "GREEN");
        EXPECT_EQ(l->GetChild(3)->name(), "BLUE");
        // Even bars are green and odd ones off from the moment the scene is built. The right
        // column still looks like its template, as blinking starts only after the instructions are
        // closed.
        EXPECT_EQ(FindTheBallController::LightBarColour(controller->leftLightBar[i]),
                  i % 2 == 0 ? Colour::GREEN : Colour::OFF)
            << i;
        EXPECT_EQ(FindTheBallController::LightBarColour(controller->rightLightBar[i]), Colour::OFF)
            << "the template's look, " << i;
    }
}

TEST_F(FindTheBallSceneFixture, BothColumnsBlinkGreenInACheckerboardEverySecond) {
    Enter();
    CloseInstructions();
    auto expectPhase = [&](bool evenGreen, const char* when) {
        for (std::size_t i = 0; i < 14; ++i) {
            // Comparing the two truth values swaps the pattern with the phase. Bar 3 is odd, so it
            // is off when evenGreen is true and green when it is false.
            const Colour expected = (i % 2 == 0) == evenGreen ? Colour::GREEN : Colour::OFF;
            EXPECT_EQ(FindTheBallController::LightBarColour(controller->leftLightBar[i]), expected)
                << when << " left " << i;
            EXPECT_EQ(FindTheBallController::LightBarColour(controller->rightLightBar[i]), expected)
                << when << " right " << i;
            // Red and blue never show.
            EXPECT_FALSE(controller->leftLightBar[i]->GetChild(1)->activeSelf());
            // Child 1 is RED and child 3 is BLUE in every bar. One of them is sampled in each
            // column.
            EXPECT_FALSE(controller->rightLightBar[i]->GetChild(3)->activeSelf());
        }
    };
    // The frame stepped while closing the instructions has already set the first pattern, on both
    // columns at once. The next checks come at 0.9, 1.1 and 2.1 s, so they see no swap, one swap
    // and two swaps.
    expectPhase(true, "first pass");
    engine.StepSeconds(0.9);
    expectPhase(true, "0.9 s");
    engine.StepSeconds(0.2);
    expectPhase(false, "1.1 s");
    engine.StepSeconds(1.0);
    expectPhase(true, "2.1 s");
}

}  // namespace
