#include <gtest/gtest.h>

#include "LinkFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "toylink/BLELogsController.h"
#include "toylink/BatteryLevelController.h"
#include "toylink/BatteryLevelController_TopLine.h"
#include "toylink/BluetoothStatusController.h"
#include "toylink/ToyNotConnected.h"

namespace toylinktest {
namespace {

struct Widgets : LinkFixture {
    kelvan::BatteryLevelController* bar = nullptr;
    std::vector<engine::GameObject*> segments;

    void MakeBar() {
        auto& o = engine.CreateObject("Battery");
        for (int i = 0; i < 5; ++i) {
            auto& s = engine.CreateObject("Fill" + std::to_string(i), &o);
            s.AddComponent<engine::Image>();
            segments.push_back(&s);
        }
        bar = &o.AddComponent<kelvan::BatteryLevelController>();
        bar->SetFills(segments);
        engine.StepFrames(1);
    }
    int Shown() const {
        return static_cast<int>(std::count_if(segments.begin(), segments.end(),
                                              [](auto* s) { return s->activeSelf(); }));
    }
    bool AllShownAre(engine::Color c) const {
        return std::all_of(segments.begin(), segments.end(), [&](auto* s) {
            return !s->activeSelf() || s->template GetComponent<engine::Image>()->color == c;
        });
    }
};

TEST_F(Widgets, BatteryBarShowsOneSegmentPerFifthAndTurnsRedWhenLow) {
    Connect();
    MakeBar();
    struct Case {
        int level, shown;
        bool red;
    };
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, true}, Case{10, 1, true},
                          Case{11, 1, false}, Case{20, 1, false}, Case{21, 2, false},
                          Case{80, 4, false}, Case{81, 5, false}, Case{100, 5, false}}) {
        central->Notify({34, static_cast<std::uint8_t>(c.level)});
        EXPECT_EQ(Shown(), c.shown) << "level " << c.level;
        EXPECT_TRUE(AllShownAre(c.red ? bar->redFill : bar->blueFill)) << "level " << c.level;
        EXPECT_EQ(bar->currentBatteryPercent, c.level);
    }
}

TEST_F(Widgets, BatteryBarIsHiddenWhileTheLinkIsDown) {
    MakeBar();
    EXPECT_FALSE(bar->isBarShown());
    EXPECT_FLOAT_EQ(bar->gameObject().GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    Connect();
    engine.StepFrames(1);
    EXPECT_TRUE(bar->isBarShown());
    central->Drop();
    engine.StepFrames(1);
    EXPECT_FALSE(bar->isBarShown());
}

TEST_F(Widgets, BatteryBarStopsListeningWhenDeactivated) {
    Connect();
    MakeBar();
    bar->gameObject().SetActive(false);
    central->Notify({34, 90});
    EXPECT_EQ(bar->currentBatteryPercent, 0);
    bar->gameObject().SetActive(true);
    central->Notify({34, 90});
    EXPECT_EQ(bar->currentBatteryPercent, 90);
}

TEST_F(Widgets, BatteryIconPicksOneOfTwentyOneAndChangesAtMostEveryFiveSeconds) {
    Connect();
    auto& o = engine.CreateObject("Icon");
    auto& image = o.AddComponent<engine::Image>();
    auto& icon = o.AddComponent<kelvan::BatteryLevelController_TopLine>();
    for (int i = 0; i < 21; ++i)
        icon.batteryImages.push_back("Battery_" + std::to_string(i));
    for (auto [level, index] : std::vector<std::pair<int, int>>{
             {0, 0}, {4, 0}, {5, 1}, {9, 1}, {95, 19}, {96, 20}, {99, 20}, {100, 20}, {255, 20}})
        EXPECT_EQ(icon.ImageIndexFor(level), index) << level;

    central->Notify({34, 50});
    engine.StepFrames(1);
    EXPECT_EQ(image.sprite, "Battery_10");
    central->Notify({34, 96});
    engine.StepSeconds(4.9);
    EXPECT_EQ(image.sprite, "Battery_10");
    engine.StepSeconds(0.2);
    EXPECT_EQ(image.sprite, "Battery_20");
}

TEST_F(Widgets, StatusIndicatorFollowsTheLink) {
    auto& on = engine.CreateObject("On");
    auto& off = engine.CreateObject("Off");
    engine.CreateObject("Status").AddComponent<kelvan::BluetoothStatusController>().SetIndicators(
        &on, &off);
    engine.StepFrames(1);
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
    Connect();
    engine.StepFrames(1);
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
}

TEST_F(Widgets, NotConnectedNoticeGoesAwayOnOk) {
    auto& notice = engine.CreateObject("Notice").AddComponent<kelvan::ToyNotConnected>();
    notice.OnOkButtonPressed();
    engine.StepFrames(1);
    EXPECT_EQ(engine.Find("Notice"), nullptr);
}

TEST_F(Widgets, LogViewAlwaysShowsTheWholeLog) {
    Connect();
    auto& o = engine.CreateObject("Logs");
    auto& text = o.AddComponent<engine::Text>();
    o.AddComponent<kelvan::BLELogsController>().SetLogTextContent(&text);
    engine.StepFrames(1);
    EXPECT_EQ(text.text, link->LogString());
    central->Notify({34, 42});
    EXPECT_EQ(text.text, link->LogString());
    EXPECT_NE(text.text.find("BatteryLevel = 42"), std::string::npos);
    o.SetActive(false);
    central->Notify({34, 43});
    EXPECT_EQ(text.text.find("BatteryLevel = 43"), std::string::npos);
}

}  // namespace
}  // namespace toylinktest
