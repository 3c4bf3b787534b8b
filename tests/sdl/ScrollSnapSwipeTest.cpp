#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl/SdlInput.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "ui/ScrollSnap.h"

namespace sdltest {
namespace {

using kelvan::ScrollSnap;

// A menu of four panels, 800 pixels wide, in the middle of a 1280×720 window, swiped with the
// mouse through the SDL input path.
struct SwipeTest : ::testing::Test {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr float kView = 800.0f;
    engine::Engine engine;
    backends::SdlInput input;
    ScrollSnap* snap = nullptr;
    engine::GameObject* row = nullptr;
    std::vector<int> changes;

    void SetUp() override {
        engine.screen().width = kWidth;
        engine.screen().height = kHeight;
        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& menu = engine.CreateObject("Menu", &canvas);
        menu.rectTransform().sizeDelta = {kView, 400};
        menu.AddComponent<engine::Image>();
        snap = &menu.AddComponent<ScrollSnap>();
        row = &engine.CreateObject("Row", &menu);
        for (int i = 0; i < 4; ++i) {
            auto& panel = engine.CreateObject("Panel" + std::to_string(i), row);
            panel.rectTransform().sizeDelta = {600, 300};
            panel.AddComponent<engine::Image>();
        }
        (void)snap->onPanelChanged.Subscribe([this](int page) { changes.push_back(page); });
        engine.StepFrames(1);
    }

    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // Every motion of a swipe is made with the button held, and SDL says so.
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        input.Handle(e, engine, kHeight);
    }
    // Presses at the window's centre, moves by dx over the frames, one motion a frame, and
    // releases where it ended; then lets the menu settle.
    void Swipe(int dx, int frames) {
        const int x = kWidth / 2, y = kHeight / 2;
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        engine.StepFrames(1);
        for (int i = 1; i <= frames; ++i) {
            Mouse(SDL_MOUSEMOTION, x + dx * i / frames, y);
            engine.StepFrames(1);
        }
        Mouse(SDL_MOUSEBUTTONUP, x + dx, y);
        engine.StepFrames(1);
        engine.StepSeconds(snap->snapDuration + 0.1);
    }
    float RowX() const { return row->rectTransform().anchoredPosition.x; }
};

TEST_F(SwipeTest, AQuickSwipeLeftMovesOnePanelOnAndSaysSo) {
    Swipe(-200, 6);
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_FLOAT_EQ(RowX(), -kView);
    Swipe(200, 6);
    EXPECT_EQ(snap->CurrentPage(), 0);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
    EXPECT_FLOAT_EQ(RowX(), 0.0f);
}

TEST_F(SwipeTest, AFarSwipeStillMovesOnlyOnePanel) {
    Swipe(-700, 8);
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_EQ(changes, std::vector<int>{1});
}

TEST_F(SwipeTest, ASlowShortDragSettlesBackWithoutAChange) {
    Swipe(-120, 60);  // 120 pixels in a second, then held
    EXPECT_EQ(snap->CurrentPage(), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(RowX(), 0.0f);
}

TEST_F(SwipeTest, SwipingPastTheFirstPanelStaysOnIt) {
    Swipe(250, 6);
    EXPECT_EQ(snap->CurrentPage(), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(RowX(), 0.0f);
}

}  // namespace
}  // namespace sdltest
