#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/ui/Image.h"

namespace menutest {
namespace {

using ::testing::IsEmpty;

// The test menu comes later; a stand-in scene shows whether the menu asked for it.
struct HiddenButton : MenuFixture {
    void SetUp() override {
        engine.RegisterScene(std::string(kelvan::SceneNames::MainMenuTestAppScene),
                             [](engine::Engine& e) { e.CreateObject("TestMenuStandIn"); });
        EnterMenu();
        engine.StepSeconds(1.5);
        scenes.clear();
        audio->ClearCalls();
    }
};

struct SeriesCase {
    const char* what;
    // Seconds of real time between one press and the next (a click takes two frames more).
    std::vector<double> gaps;
    float timeScale;
    bool opens;
};

void PrintTo(const SeriesCase& c, std::ostream* os) {
    *os << c.what;
}

class HiddenButtonSeries : public HiddenButton, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(HiddenButtonSeries, ThreePressesWithinASecondEachOpenTheTestMenuDirectly) {
    const SeriesCase& c = GetParam();
    engine.time().timeScale = c.timeScale;
    ASSERT_TRUE(ui.Click("OnHiddenButtonClicked"));
    for (double gap : c.gaps) {
        engine.StepSeconds(gap);
        ASSERT_EQ(ActiveScene(), kelvan::SceneNames::MainMenuScene);
        ASSERT_TRUE(ui.Click("OnHiddenButtonClicked"));
    }
    engine.StepFrames(1);
    EXPECT_EQ(ActiveScene(), c.opens ? kelvan::SceneNames::MainMenuTestAppScene
                                     : kelvan::SceneNames::MainMenuScene);
    for (const auto& [time, scene] : scenes)
        EXPECT_NE(scene, kelvan::SceneNames::LoadingScene) << "not through the loading scene";
    EXPECT_THAT(audio->calls(), IsEmpty()) << "the hidden button is silent";
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, HiddenButtonSeries,
    ::testing::Values(SeriesCase{"QuickPresses", {0.3, 0.3}, 1.0f, true},
                      SeriesCase{"GapsJustUnderASecond", {0.9, 0.9}, 1.0f, true},
                      SeriesCase{"ALongSecondGap", {0.3, 1.3}, 1.0f, false},
                      SeriesCase{"ALongFirstGapLeavesASeriesOfTwo", {1.3, 0.3}, 1.0f, false},
                      SeriesCase{"ASeriesRestartedAfterALongGap", {1.3, 0.3, 0.3}, 1.0f, true},
                      SeriesCase{
                          "SlowedGameTimeDoesNotStretchTheSeries", {1.3, 0.3}, 0.25f, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(HiddenButton, IsInvisible) {
    const auto* image = engine.Find("OnHiddenButtonClicked")->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color.a, 0.0f);
}

TEST_F(HiddenButton, TheBackKeyLeavesTheMainMenuAsItIs) {
    ui.PressBack();
    engine.StepSeconds(1);
    EXPECT_EQ(ActiveScene(), kelvan::SceneNames::MainMenuScene);
    EXPECT_THAT(scenes, IsEmpty());
    EXPECT_THAT(audio->calls(), IsEmpty());
    EXPECT_FALSE(ui.IsActive("notConnectedPopup"));
    EXPECT_FALSE(ui.IsActive("functionUnavailablePopup"));
}

}  // namespace
}  // namespace menutest
