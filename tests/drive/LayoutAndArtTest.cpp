#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DriveFixture.h"
#include "drive/BuddyControlArtController.h"
#include "drive/BuddyControlAspectRatioCompensation.h"
#include "drive/BuddyControlJoystickTrailControllers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LightningPath.h"
#include "engine/ui/Toggle.h"
#include "ui/SlideIntoPosition.h"

namespace drivetest {
namespace {

using ::testing::ElementsAre;
using Drive = kelvan::BuddyControlController;
using kelvan::BLECodes::SequenceType;
namespace Constants = kelvan::Constants;

struct Layout : DriveFixture {
    Layout() {
        ConnectToy();
        EnterAndUnlock();
    }
    engine::GameObject& Object(const std::string& name) {
        return *engine.FindAll(name, true).front();
    }
    engine::GameObject& Label() { return *Object("turboButton").GetChild(0); }
};

TEST_F(Layout, TheLeftHandLayoutMirrorsThePanelAndBackRestoresEveryScale) {
    const engine::Vector2 rightStick = Stick().gameObject().ScreenCenter();
    ASSERT_TRUE(ui.Click("rightHandSelected"));
    EXPECT_FALSE(drive->isRightHandSelected);
    EXPECT_EQ(Object("reversiblePanel").rectTransform().localScale.x, -1);
    for (const auto& o : drive->objectImagesThatDontReverse)
        EXPECT_EQ(o.get()->rectTransform().localScale.x, -1) << o.get()->name();
    EXPECT_EQ(Label().rectTransform().localScale.x, -1);
    EXPECT_EQ(Label().rectTransform().anchoredPosition, (engine::Vector2{-75.44f, -104.1001f}));
    EXPECT_EQ(Stick().anchor(), engine::Joystick::Anchor::Left);
    EXPECT_LT(Stick().gameObject().ScreenCenter().x, engine.screen().width / 2.0f);
    EXPECT_EQ(Object("moonriseLogo").rectTransform().anchorMin, (engine::Vector2{1, 0}));
    EXPECT_EQ(Object("moonriseLogo").rectTransform().anchoredPosition.x,
              -drive->moonriseLogoRightHandPosition.x);
    EXPECT_EQ(drive->expressionsContent.get()->rectTransform().anchoredPosition,
              (engine::Vector2{-20, 0}));
    // The selector's shown images stay the same; the mirrored panel swaps their places.
    EXPECT_TRUE(ui.IsActive("leftHandUnselected"));
    EXPECT_TRUE(ui.IsActive("rightHandSelected"));
    EXPECT_FALSE(ui.IsActive("leftHandSelected"));

    ASSERT_TRUE(ui.Click("rightHandSelected"));
    EXPECT_TRUE(drive->isRightHandSelected);
    EXPECT_EQ(Object("reversiblePanel").rectTransform().localScale, (engine::Vector3{1, 1, 1}));
    for (const auto& o : drive->objectImagesThatDontReverse)
        EXPECT_EQ(o.get()->rectTransform().localScale, (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(Label().rectTransform().localScale, (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(Label().rectTransform().anchoredPosition, (engine::Vector2{75.44f, -104.1001f}));
    EXPECT_EQ(Object("moonriseLogo").rectTransform().anchorMin, (engine::Vector2{0, 0}));
    EXPECT_NEAR(Stick().gameObject().ScreenCenter().x, rightStick.x, 0.01);
}

TEST_F(Layout, LeavingInTheLeftHandLayoutSlidesTowardsTheMirroredSide) {
    ASSERT_TRUE(ui.Click("rightHandSelected"));
    auto* stickSlide = Object("joystickParent").GetComponent<kelvan::SlideIntoPosition>();
    auto* logoSlide = Object("moonriseLogo").GetComponent<kelvan::SlideIntoPosition>();
    const engine::Vector2 group = Object("joystickParent").rectTransform().anchoredPosition;
    const engine::Vector2 logo = Object("moonriseLogo").rectTransform().anchoredPosition;
    ui.PressBack();
    EXPECT_EQ(stickSlide->startingPositionOffscreen, group - stickSlide->startingPositionOffset);
    EXPECT_LT(stickSlide->startingPositionOffscreen.x, 0) << "off to the left";
    EXPECT_EQ(logoSlide->endingPositionOnScreen, logo);
    const engine::Vector2 mirrored{-logoSlide->startingPositionOffset.x,
                                   logoSlide->startingPositionOffset.y};
    EXPECT_EQ(logoSlide->startingPositionOffscreen, logo + mirrored);
}

TEST_F(Layout, TheGlowDotIsGreenAtTopAndBottomDarkAtTheSidesAndWhiteElsewhere) {
    engine::GameObject& green = Object("joystickGreenGlow");
    engine::GameObject& white = Object("joystickWhiteGlow");
    std::string seen;
    const float radius = 241.6f * drive->displayRatioToReference;
    for (int step = 0; step < 20; ++step) {
        const int before = drive->topRingGlowPosition;
        while (drive->topRingGlowPosition == before)
            engine.StepFrames(1);
        const int p = drive->topRingGlowPosition;
        seen += green.activeSelf() ? 'G' : white.activeSelf() ? 'W' : '-';
        if (p == 0) {
            EXPECT_NEAR(green.rectTransform().anchoredPosition.x, 0, 1e-3);
            EXPECT_NEAR(green.rectTransform().anchoredPosition.y, radius, 1e-3) << "top";
        }
        if (p == 3) {
            const float angle = 3.14159265f / 2 - 3 * Drive::RADIANS_PER_POSITION;
            EXPECT_NEAR(white.rectTransform().anchoredPosition.x,
                        std::cos(angle) * 238 * drive->displayRatioToReference, 1e-3)
                << "clockwise from the top";
            EXPECT_GT(white.rectTransform().anchoredPosition.x, 0);
        }
    }
    // Rotated so that position 1 comes first: index i is position (start + i) mod 20.
    const int start = drive->topRingGlowPosition + 1 - 20 + 20;
    std::string byPosition(20, '?');
    for (int i = 0; i < 20; ++i)
        byPosition[(start + i) % 20] = seen[i];
    EXPECT_EQ(byPosition, "GWWWW-WWWWGWWWW-WWWW");
}

TEST_F(Layout, TheHandsHintHidesWhileTheStickIsTouched) {
    engine::GameObject& hands = Object("hands");
    engine.StepFrames(1);
    EXPECT_TRUE(hands.activeSelf());
    Hold(0.2f, 0.2f);
    engine.StepFrames(1);
    EXPECT_FALSE(hands.activeSelf());
    Release();
    engine.StepFrames(1);
    EXPECT_TRUE(hands.activeSelf());
}

TEST_F(Layout, TurboDressesTheJoystickAndFlashesTheElectricityForOneAndAHalfSeconds) {
    const std::size_t first = audio->calls().size();
    ASSERT_TRUE(ui.Click("turboButton"));
    EXPECT_TRUE(Drive::IsInTurboMode());
    EXPECT_TRUE(game->enteringTurboMode);
    EXPECT_EQ(audio->calls()[first].clip, "SFX_TurboOn");
    EXPECT_EQ(Object("turboButton").GetComponent<engine::Image>()->color,
              Constants::TURBO_MODE_COLOR);
    EXPECT_FALSE(Object("joystickBase_NormalMode").GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(ui.IsActive("joystickBase_TurboMode"));
    EXPECT_EQ(drive->joystickCircle1.get()->color, Constants::TURBO_MODE_COLOR);
    EXPECT_EQ(drive->joystickCircle2.get()->color, Constants::TURBO_MODE_COLOR);
    EXPECT_TRUE(ui.IsActive("electricityEffects_RightHandMode"));
    EXPECT_FALSE(ui.IsActive("electricityEffects_LeftHandMode"));
    for (auto* path : Object("electricityEffects_RightHandMode")
                          .GetComponentInChildren<engine::LightningPath>()
                          ->gameObject()
                          .parent()
                          ->GetComponentInChildren<engine::LightningPath>()
                          ->gameObject()
                          .GetComponents<engine::LightningPath>()) {
        EXPECT_EQ(path->boltColor, Constants::ELECTRICITY_TINT);
        EXPECT_EQ(path->glowColor, Constants::TURBO_MODE_COLOR);
    }
    engine.StepSeconds(1.45);
    EXPECT_TRUE(ui.IsActive("electricityEffects_RightHandMode"));
    engine.StepSeconds(0.1);
    EXPECT_FALSE(ui.IsActive("electricityEffects_RightHandMode"));
}

TEST_F(Layout, ASecondTurboPressWithinTheFlashHidesTheEffectAtOnce) {
    ASSERT_TRUE(ui.Click("turboButton"));
    engine.StepSeconds(0.5);
    const std::size_t first = audio->calls().size();
    ASSERT_TRUE(ui.Click("turboButton"));
    EXPECT_FALSE(Drive::IsInTurboMode());
    EXPECT_FALSE(game->enteringTurboMode);
    EXPECT_EQ(audio->calls()[first].clip, "SFX_ButtonPress");
    EXPECT_FALSE(ui.IsActive("electricityEffects_RightHandMode"));
    EXPECT_FALSE(ui.IsActive("joystickBase_TurboMode"));
    EXPECT_TRUE(Object("joystickBase_NormalMode").GetComponent<engine::Image>()->enabled());
    EXPECT_EQ(drive->joystickCircle1.get()->color, Constants::NON_TURBO_MODE_COLOR);
    // The stopped routine must not come back to show anything.
    ASSERT_TRUE(ui.Click("turboButton"));
    engine.StepSeconds(1.0);
    EXPECT_TRUE(ui.IsActive("electricityEffects_RightHandMode"))
        << "a fresh flash runs its full 1.5 s";
}

TEST_F(Layout, ATabSoundsOnlyWhenItChangesThePanel) {
    struct Case {
        const char* tab;
        const char* shown;
        bool sounds;
    };
    for (const Case& c : {Case{"OnDefaultButtonClicked", "expressionsWindow", false},
                          Case{"OnRecordButtonClicked", "recordWindow", true},
                          Case{"OnRecordButtonClicked", "recordWindow", false},
                          Case{"OnImpressionsButtonClicked", "impressionsWindow", true},
                          Case{"OnDefaultButtonClicked", "expressionsWindow", true}}) {
        const std::size_t first = audio->calls().size();
        const auto clicked = ui.Click(c.tab);
        ASSERT_TRUE(clicked) << c.tab << ": " << clicked.error().text();
        int toggles = 0;
        for (std::size_t i = first; i < audio->calls().size(); ++i)
            toggles += audio->calls()[i].clip == "SFX_Toggle" ? 1 : 0;
        EXPECT_EQ(toggles, c.sounds ? 1 : 0) << c.tab;
        for (const char* panel : {"expressionsWindow", "recordWindow", "impressionsWindow"})
            EXPECT_EQ(ui.IsActive(panel), std::string(panel) == c.shown) << c.tab << " " << panel;
    }
}

// ---------------------------------------------------------------------------- Art controllers

struct ArtControllers : DriveFixture {
    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Image* picture = nullptr;
    kelvan::BuddyControlArtController* pressed = nullptr;

    ArtControllers() {
        ConnectToy();
        auto& a = engine.CreateObject("pressed");
        a.AddComponent<engine::Image>();
        button = &a.AddComponent<engine::Button>();
        pressed = &a.AddComponent<kelvan::BuddyControlArtController>();
        auto& b = engine.CreateObject("toggle");
        toggle = &b.AddComponent<engine::Toggle>();
        b.AddComponent<kelvan::BuddyControlArtController>();
        auto& c = engine.CreateObject("picture");
        picture = &c.AddComponent<engine::Image>();
        c.AddComponent<kelvan::BuddyControlArtControllerTurboGraphics>();
        engine.StepFrames(1);
    }
};

TEST_F(ArtControllers, APressGreysOutTheOthersForAtMostTwelveSeconds) {
    pressed->OnButtonClicked();
    EXPECT_EQ(pressed->GetComponent<engine::Image>()->color, Constants::BUTTON_PRESSED_COLOR);
    EXPECT_TRUE(button->interactable()) << "the pressed control itself is left alone";
    EXPECT_FALSE(toggle->interactable());
    EXPECT_EQ(picture->color.a, Constants::DISABLED_ALPHA);
    engine.StepSeconds(11.9);
    EXPECT_FALSE(toggle->interactable());
    engine.StepSeconds(0.15);
    EXPECT_TRUE(toggle->interactable());
    EXPECT_EQ(picture->color, engine::Color::White());
    EXPECT_EQ(pressed->GetComponent<engine::Image>()->color, Constants::BUTTON_ENABLED_COLOR);
}

TEST_F(ArtControllers, TheMatchingEndReportRestoresAtOnce) {
    Drive::Shared(engine).sequenceRunning = 42;
    pressed->OnButtonClicked();
    link->OnSequenceEnded.Raise(SequenceType::HIGH_LEVEL, 41);
    EXPECT_FALSE(toggle->interactable()) << "another sequence's end";
    link->OnSequenceEnded.Raise(SequenceType::HIGH_LEVEL, 42);
    EXPECT_TRUE(toggle->interactable());
    EXPECT_TRUE(Logged("BuddyControlArtController OnSequenceEnded type = HIGH_LEVEL, ID = 42"));
}

TEST_F(ArtControllers, TheTurboAwarePictureKeepsTheTurboColour) {
    Drive::Shared(engine).isInTurboMode = true;
    pressed->OnButtonClicked();
    EXPECT_EQ(picture->color,
              (engine::Color{Constants::TURBO_MODE_COLOR.r, Constants::TURBO_MODE_COLOR.g,
                             Constants::TURBO_MODE_COLOR.b, 0.2f}));
    engine.StepSeconds(12.1);
    EXPECT_EQ(picture->color, Constants::TURBO_MODE_COLOR);
}

// ------------------------------------------------------------- Aspect ratio and trail rings

TEST(AspectRatioCompensation, ShiftsInProportionToTheWidthPastFourByThree) {
    using Comp = kelvan::BuddyControlAspectRatioCompensation;
    using Hands = kelvan::BuddyControlAspectRatioCompensation_Hands;
    EXPECT_EQ(Comp::OffsetFor(4.0f / 3, Comp::ASPECT_RATIO_MULTIPLIER), 0.0f);
    EXPECT_NEAR(Comp::OffsetFor(1.7777778f, Comp::ASPECT_RATIO_MULTIPLIER), 2.5898, 1e-4);
    EXPECT_NEAR(Comp::OffsetFor(1.7777778f, Hands::ASPECT_RATIO_MULTIPLIER), -24.6933, 1e-4);
}

TEST(TrailRings, ARingMovesAFractionOfTheWayAndNeverPastTheKnob) {
    const engine::Vector2 p{0, 0};
    const engine::Vector2 knob{100, -50};
    EXPECT_EQ(kelvan::TrailTowards(p, knob, 0.25f), (engine::Vector2{25, -12.5f}));
    EXPECT_EQ(kelvan::TrailTowards(p, knob, 3.0f), knob);
    EXPECT_EQ(kelvan::TrailTowards(p, knob, 0.0f), p);
}

TEST_F(Layout, TheOuterRingStaysWithinItsBoundaryAndTheInnerOneDriftsTheOtherWay) {
    Hold(1, 0);
    engine.StepSeconds(1.0);
    const engine::Vector2 knob = Object("knob").rectTransform().anchoredPosition;
    ASSERT_GT(knob.x, 100);
    const engine::Vector2 outer = Object("joystickCircle1").rectTransform().anchoredPosition;
    const engine::Vector2 inner = Object("joystickCircle2").rectTransform().anchoredPosition;
    const float boundary = engine.screen().height / 1536.0f * 145;
    EXPECT_GT(outer.x, 0);
    EXPECT_LE(std::hypot(outer.x, outer.y), knob.x + 1e-3);
    // Scaled back to its boundary each frame before it moves on.
    EXPECT_LE(std::hypot(outer.x, outer.y), boundary + (knob.x - boundary) * 10.0f / 60 + 1e-3);
    EXPECT_NEAR(inner.x, -0.1f * knob.x, 0.5f);
}

}  // namespace
}  // namespace drivetest
