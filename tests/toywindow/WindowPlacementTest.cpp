#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "toywindow/ToyWindowModel.h"
#include "toywindow/WindowPlacement.h"

namespace toywindow {

void PrintTo(const WindowPlacement::Box& b, std::ostream* out) {
    *out << "(" << b.x << "," << b.y << " " << b.w << "x" << b.h << ")";
}

namespace {

using Box = WindowPlacement::Box;

bool Inside(const Box& inner, const Box& outer, int titleBar) {
    return inner.x >= outer.x && inner.y - titleBar >= outer.y &&
           inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

bool Apart(const Box& a, const Box& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

double Shape(int w, int h) {
    return static_cast<double>(w) / h;
}

struct Case {
    std::string name;
    PlacementRequest request;
    Box app, toy;  // expected; an empty box: only the rules below are checked
};

// Common screens with the app's default window, an explicit --window size, a top panel and a
// title bar, and screens too small for both at full size.
const Case kCases[] = {
    {"laptop 1366x768", {{0, 0, 1366, 768}}, {0, 94, 1030, 579}, {1046, 94, 320, 480}},
    {"full HD 1920x1080", {{0, 0, 1920, 1080}}, {72, 180, 1280, 720}, {1368, 180, 480, 720}},
    {"QHD 2560x1440", {{0, 0, 2560, 1440}}, {392, 360, 1280, 720}, {1688, 360, 480, 720}},
    {"full HD, --window 1500x844",
     {{0, 0, 1920, 1080}, 1500, 844},
     {0, 118, 1500, 844},
     {1516, 118, 404, 606}},
    {"full HD, --window 1600x900",
     {{0, 0, 1920, 1080}, 1600, 900},
     {0, 94, 1584, 891},
     {1600, 94, 320, 480}},
    {"full HD, --window 800x600",
     {{0, 0, 1920, 1080}, 800, 600},
     {312, 180, 800, 600},
     {1128, 180, 480, 720}},
    {"full HD, panel and title bars", {{0, 27, 1920, 1053}, 1280, 720, false, 30}, {}, {}},
    {"laptop, title bars", {{0, 0, 1366, 768}, 1280, 720, false, 30}, {}, {}},
    {"--window larger than the screen", {{0, 0, 1920, 1080}, 3000, 2000}, {}, {}},
    {"second screen to the right", {{1920, 0, 1366, 768}}, {1920, 94, 1030, 579}, {}},
    {"small 1024x600", {{0, 0, 1024, 600}}, {}, {}},
};

TEST(WindowPlacement, BothWindowsFitSideBySideOnEveryScreen) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const PlacementRequest& r = c.request;
        const WindowPlacement p = PlaceWindows(r);
        EXPECT_FALSE(p.overlap);
        EXPECT_TRUE(Inside(p.app, r.screen, r.titleBar)) << ::testing::PrintToString(p.app);
        EXPECT_TRUE(Inside(p.toy, r.screen, r.titleBar)) << ::testing::PrintToString(p.toy);
        EXPECT_TRUE(Apart(p.app, p.toy));
        EXPECT_GE(p.toy.x - (p.app.x + p.app.w), kGapBetweenWindows) << "the toy is on the right";
        EXPECT_LE(p.app.w, r.appWidth);
        EXPECT_NEAR(Shape(p.app.w, p.app.h), Shape(r.appWidth, r.appHeight), 0.01)
            << "the app keeps its shape";
        EXPECT_NEAR(Shape(p.toy.w, p.toy.h), Shape(ToyWindowModel::kWidth, ToyWindowModel::kHeight),
                    0.01);
        EXPECT_GE(p.toy.w, kSmallestToyWidth) << "its print still reads";
        EXPECT_EQ(p.app.y, p.toy.y) << "tops in line";
        if (c.app.w > 0) {
            EXPECT_EQ(p.app, c.app);
        }
        if (c.toy.w > 0) {
            EXPECT_EQ(p.toy, c.toy);
        }
    }
}

// The app window keeps its size where the screen has room for it and the toy window beside.
TEST(WindowPlacement, TheAppWindowShrinksOnlyWhenTheToyWindowCannotGiveWayEnough) {
    const PlacementRequest roomy{{0, 0, 1920, 1080}, 1500, 844};
    EXPECT_EQ(PlaceWindows(roomy).app.w, 1500) << "the toy window gave way instead";
    const PlacementRequest tight{{0, 0, 1920, 1080}, 1700, 956};
    const WindowPlacement p = PlaceWindows(tight);
    EXPECT_EQ(p.toy.w, kSmallestToyWidth);
    EXPECT_EQ(p.app.w, 1920 - kGapBetweenWindows - kSmallestToyWidth);
}

// A picture of a fixed size (a screenshot) keeps its size; on a screen too small for both the
// toy window stays on screen over the app's right side, and says so.
TEST(WindowPlacement, AFixedAppSizeIsKeptAndTheToyWindowStaysOnScreen) {
    const PlacementRequest fixed{{0, 0, 1024, 768}, 2436, 1125, true};
    const WindowPlacement p = PlaceWindows(fixed);
    EXPECT_EQ(p.app.w, 2436);
    EXPECT_EQ(p.app.h, 1125);
    EXPECT_TRUE(p.overlap);
    EXPECT_TRUE(Inside(p.toy, fixed.screen, 0)) << ::testing::PrintToString(p.toy);

    const PlacementRequest fits{{0, 0, 1920, 1080}, 1280, 720, true};
    EXPECT_FALSE(PlaceWindows(fits).overlap);
}

TEST(WindowPlacement, ATinyScreenOverlapsButKeepsBothOnScreen) {
    const PlacementRequest tiny{{0, 0, 800, 600}};
    const WindowPlacement p = PlaceWindows(tiny);
    EXPECT_TRUE(p.overlap);
    EXPECT_EQ(p.app.w, kSmallestAppWidth);
    EXPECT_TRUE(Inside(p.app, tiny.screen, 0)) << ::testing::PrintToString(p.app);
    EXPECT_TRUE(Inside(p.toy, tiny.screen, 0)) << ::testing::PrintToString(p.toy);
}

}  // namespace
}  // namespace toywindow
