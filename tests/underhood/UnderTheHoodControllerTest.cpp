#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UnderHoodFixture.h"
#include "engine/WeakObject.h"
#include "ui/SlideIntoPosition.h"
#include "underhood/ProjectedRotation.h"

namespace underhoodtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kSqueakyWheel = "Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel";
constexpr const char* kCharged = "Ch3_Final_DxVox_BX_Ba_battery_charged";

struct Visit : UnderHoodFixture {
    int slidesIn = 0;
    int slidesOut = 0;
    engine::ScopedSubscription slides{kelvan::SlideIntoPosition::SlideComponents(engine),
                                      [this](bool in) { ++(in ? slidesIn : slidesOut); }};
};

TEST_F(Visit, TheGreetingGoesBySqueakyWheelFirstThenByAFullBattery) {
    struct Case {
        std::uint8_t squeak;
        int battery;
        std::vector<std::string> voice;
    };
    const Case cases[] = {
        {2, 100, {kSqueakyWheel}},
        {1, 30, {kSqueakyWheel}},
        {0, 81, {kCharged}},
        {0, 80, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "squeak " << int(c.squeak) << " battery " << c.battery);
        Enter();
        const std::size_t mark = AudioMark();
        hood->squeakMeterController->OnSqueakLevelReceived(c.squeak);
        hood->batteryLevelController->currentBatteryPercent = c.battery;
        engine.StepSeconds(0.9);
        EXPECT_THAT(ClipsSince(mark, "VO"), IsEmpty()) << "the greeting waits 1 s";
        engine.StepSeconds(0.3);
        EXPECT_EQ(ClipsSince(mark, "VO"), c.voice);
    }
}

TEST_F(Visit, ALaterVisitSlidesInAtOnceAndTurnsAppModeOffUntilLeaving) {
    link->isStayingInAppMode = true;
    const std::size_t mark = AudioMark();
    Enter(true);
    EXPECT_FALSE(link->isStayingInAppMode);
    EXPECT_EQ(slidesIn, 1);
    EXPECT_FALSE(engine::IsActiveSelf(hood->instructions));
    bool looped = false;
    for (std::size_t i = mark; i < audio->calls().size(); ++i)
        looped |= audio->calls()[i].action == backends::AudioAction::Loop &&
                  audio->calls()[i].clip == "SFX_RoboBackgroundLoop";
    EXPECT_TRUE(looped);

    const std::size_t back = AudioMark();
    ASSERT_TRUE(ui.Click("OnBackButtonClicked"));
    EXPECT_TRUE(link->isStayingInAppMode);
    EXPECT_EQ(slidesOut, 1);
    EXPECT_THAT(ClipsSince(back, "SFX"), ElementsAre("SFX_Back"));
    engine.StepSeconds(1.1);
    EXPECT_EQ(engine.GetActiveScene()->name(), kelvan::SceneNames::UnderTheHoodScene);
    engine.StepSeconds(0.2);
    EXPECT_EQ(game->GetNextSceneToLoad(), kelvan::SceneNames::MainMenuScene);
    EXPECT_NE(engine.GetActiveScene()->name(), kelvan::SceneNames::UnderTheHoodScene);
}

TEST_F(Visit, LeftWithoutTheBackButtonTheToyIsKeptInAppModeAgain) {
    Enter(true);
    ASSERT_FALSE(link->isStayingInAppMode);
    // As the pairing scene does when the toy is lost during the visit.
    engine.LoadScene(kelvan::SceneNames::MainMenuScene);
    engine.StepFrames(2);
    EXPECT_TRUE(link->isStayingInAppMode);
}

TEST_F(Visit, TheBackKeyLeavesLikeTheBackButton) {
    Enter(true);
    engine.input().BackKey();
    engine.StepFrames(1);
    EXPECT_EQ(slidesOut, 1);
    EXPECT_TRUE(link->isStayingInAppMode);
}

TEST_F(Visit, TheFirstVisitShowsTheInstructionsAndClosingThemSlidesInAndGreets) {
    Enter(false);
    EXPECT_TRUE(game->GetHasPlayedUnderTheHood());
    EXPECT_TRUE(engine::IsActiveSelf(hood->instructions));
    EXPECT_EQ(slidesIn, 0);
    hood->squeakMeterController->OnSqueakLevelReceived(3);
    engine.StepSeconds(2);
    const std::size_t mark = AudioMark();
    ASSERT_TRUE(ui.Click("OnCloseInstructionsButtonClicked"));
    EXPECT_FALSE(engine::IsActiveSelf(hood->instructions));
    EXPECT_EQ(slidesIn, 1);
    engine.StepSeconds(1.2);
    EXPECT_THAT(ClipsSince(mark, "VO"), ElementsAre(kSqueakyWheel));
}

TEST_F(Visit, HelpOpenedAndClosedNeitherSlidesNorGreetsAgain) {
    Enter(true);
    hood->squeakMeterController->OnSqueakLevelReceived(3);
    engine.StepSeconds(1.5);
    const std::size_t mark = AudioMark();
    ASSERT_TRUE(ui.Click("OnHelpButtonClicked"));
    EXPECT_TRUE(engine::IsActiveSelf(hood->instructions));
    EXPECT_THAT(ClipsSince(mark, "SFX"), ElementsAre("SFX_Popup"));
    engine.StepSeconds(0.5);
    ASSERT_TRUE(ui.Click("OnCloseInstructionsButtonClicked"));
    engine.StepSeconds(2);
    EXPECT_EQ(slidesIn, 1);
    EXPECT_THAT(ClipsSince(mark, "VO"), IsEmpty());
}

TEST(ProjectedRotation, TheNeedleSweepsOverTheTopAndTheModelTurnsWithTheHeading) {
    using kelvan::ProjectedRotation;
    using Seen = ProjectedRotation::Seen;
    // The speed gauge's targets: speed 0 points left, 50 up, 100 right.
    EXPECT_NEAR(ProjectedRotation::SeenAngle({0, 180, -450}, Seen::FromFront), 90, 1e-3);
    EXPECT_NEAR(ProjectedRotation::SeenAngle({0, 180, -360}, Seen::FromFront), 0, 1e-3);
    EXPECT_NEAR(ProjectedRotation::SeenAngle({0, 180, -270}, Seen::FromFront), -90, 1e-3);
    // The heading gauge's: each degree of heading turns the model a degree clockwise.
    const float rest = ProjectedRotation::SeenAngle({7.3f, -224, 0}, Seen::FromAbove);
    const float right = ProjectedRotation::SeenAngle({7.3f, 30 - 224, 0}, Seen::FromAbove);
    EXPECT_NEAR(std::remainder(right - rest, 360.0f), -30, 0.5);
}

}  // namespace
}  // namespace underhoodtest
