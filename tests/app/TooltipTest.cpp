#include <gtest/gtest.h>

#include "app/SceneKit.h"
#include "app/Tooltip.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

using engine::Vector2;
using kelvan::Tooltip;

// A window of 1280x720 with a settings button in the middle and four buttons that fill its
// corners, each with a tooltip; the mouse moves as a person's would, on the virtual clock.
struct TooltipTest : ::testing::Test {
    engine::Engine engine;
    engine::GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = &kelvan::SceneKit::Canvas(engine, "Canvas");
        Button("Settings", {0, 0}, {160, 160});
        Button("Other", {400, 0}, {160, 160});
        engine.StepFrames(1);
    }

    Tooltip& Button(const char* name, Vector2 position, Vector2 size) {
        auto& button = kelvan::SceneKit::Button(*canvas, name, "", position, size);
        auto& tooltip = button.gameObject().AddComponent<Tooltip>();
        tooltip.key = std::string("TOOLTIP_") + name;
        return tooltip;
    }

    Tooltip& TooltipOf(const char* name) { return *canvas->Find(name)->GetComponent<Tooltip>(); }
    Vector2 CenterOf(const char* name) { return canvas->Find(name)->ScreenCenter(); }
    void Hover(Vector2 at) {
        engine.input().Hover(at);
        engine.StepFrames(1);
    }
};

TEST_F(TooltipTest, ShowsOnlyAfterTheMouseRestsForHalfASecond) {
    Tooltip& tooltip = TooltipOf("Settings");
    Hover(CenterOf("Settings"));
    engine.StepSeconds(0.4);
    EXPECT_FALSE(tooltip.isShowing()) << "a mouse passing by shows nothing";
    engine.StepSeconds(0.15);
    ASSERT_TRUE(tooltip.isShowing());
    EXPECT_NE(tooltip.tip()->Find("Rim/Box/Label"), nullptr);
    // Moving within the button keeps it; the clock does not start over.
    Hover(CenterOf("Settings") + Vector2{30, 20});
    EXPECT_TRUE(tooltip.isShowing());
}

TEST_F(TooltipTest, LeavingTheButtonOrTheWindowHidesItAndStopsAPendingOne) {
    Tooltip& settings = TooltipOf("Settings");
    Tooltip& other = TooltipOf("Other");
    Hover(CenterOf("Settings"));
    engine.StepSeconds(0.6);
    ASSERT_TRUE(settings.isShowing());
    Hover(CenterOf("Other"));
    EXPECT_FALSE(settings.isShowing()) << "left for the next button";
    engine.StepSeconds(0.6);
    EXPECT_TRUE(other.isShowing());
    engine.input().PointerLeave();
    engine.StepFrames(1);
    EXPECT_FALSE(other.isShowing()) << "left the window";

    Hover(CenterOf("Settings"));
    engine.StepSeconds(0.3);
    Hover({20, 20});  // off every button, before the tip showed
    engine.StepSeconds(1.0);
    EXPECT_FALSE(settings.isShowing());
}

TEST_F(TooltipTest, APressHidesItAndItWaitsForTheNextVisit) {
    Tooltip& tooltip = TooltipOf("Settings");
    const Vector2 at = CenterOf("Settings");
    for (bool shownBeforePress : {true, false}) {
        Hover(at);
        engine.StepSeconds(shownBeforePress ? 0.6 : 0.2);
        engine.input().PointerDown(at);
        engine.input().PointerUp(at);
        engine.StepFrames(1);
        EXPECT_FALSE(tooltip.isShowing()) << shownBeforePress;
        Hover(at);
        engine.StepSeconds(1.0);
        EXPECT_FALSE(tooltip.isShowing()) << "still over the button it pressed";
        Hover({20, 20});
    }
    Hover(at);
    engine.StepSeconds(0.6);
    EXPECT_TRUE(tooltip.isShowing()) << "a new visit";
}

TEST_F(TooltipTest, AHiddenButtonTakesItsTipAlong) {
    Tooltip& tooltip = TooltipOf("Settings");
    Hover(CenterOf("Settings"));
    engine.StepSeconds(0.6);
    ASSERT_TRUE(tooltip.isShowing());
    canvas->Find("Settings")->SetActive(false);
    engine.StepFrames(1);
    EXPECT_FALSE(tooltip.isShowing());
    canvas->Find("Settings")->SetActive(true);
    Hover(CenterOf("Settings"));
    engine.StepSeconds(0.6);
    EXPECT_TRUE(tooltip.isShowing()) << "back under the mouse, it is a new visit";
}

// At each corner and edge of the window the tip turns or slides so all of it shows.
TEST_F(TooltipTest, TheTipStaysInsideTheWindowAtItsEdges) {
    struct Case {
        const char* name;
        Vector2 at;  // the button's centre from the canvas's centre, in canvas units
    };
    const Case cases[] = {
        {"LowerLeft", {-900, -480}}, {"LowerRight", {900, -480}}, {"UpperLeft", {-900, 480}},
        {"UpperRight", {900, 480}},  {"Right", {900, 0}},         {"Bottom", {0, -480}},
    };
    for (const Case& c : cases) {
        Tooltip& tooltip = Button(c.name, c.at, {120, 120});
        engine.StepFrames(1);
        const auto& screen = engine.screen();
        for (Vector2 nudge : {Vector2{0, 0}, Vector2{38, -38}, Vector2{-38, 38}}) {
            const Vector2 mouse = CenterOf(c.name) + nudge;
            Hover(mouse);
            engine.StepSeconds(0.6);
            ASSERT_TRUE(tooltip.isShowing()) << c.name;
            const engine::GameObject& box = *tooltip.tip()->Find("Rim");
            // The box's pivot is its top left corner.
            const Vector2 size = box.RectSize();
            const Vector2 low = box.LocalToScreen().Apply({0, -size.y});
            const Vector2 high = box.LocalToScreen().Apply({size.x, 0});
            EXPECT_GE(low.x, -0.5f) << c.name;
            EXPECT_GE(low.y, -0.5f) << c.name;
            EXPECT_LE(high.x, screen.width + 0.5f) << c.name;
            EXPECT_LE(high.y, screen.height + 0.5f) << c.name;
            EXPECT_FALSE(box.ContainsScreenPoint(mouse)) << c.name << ": under the pointer";
            Hover({640, 200});
        }
    }
}

}  // namespace
