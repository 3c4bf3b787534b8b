#include <vector>

#include "UiFixture.h"
#include "ui/SlideIntoPosition.h"

namespace uitest {
namespace {

using engine::Vector2;
using kelvan::SlideIntoPosition;

struct Slide : UiFixture {
    SlideIntoPosition& MakePanel(Vector2 laidOut, Vector2 offscreen, float duration = 0.5f) {
        auto& o = Make("Panel");
        o.rectTransform().anchoredPosition = laidOut;
        auto& s = o.AddComponent<SlideIntoPosition>();
        s.startingPositionOffscreen = offscreen;
        s.durationInSecSlidingOnScreen = duration;
        s.durationInSecSlidingOffScreen = duration;
        return s;
    }
    Vector2 At(const SlideIntoPosition& s) const {
        return s.gameObject().rectTransform().anchoredPosition;
    }
    void Raise(bool onScreen) { SlideIntoPosition::SlideComponents(engine).Raise(onScreen); }
};

TEST_F(Slide, WaitsOffscreenThenSlidesLinearlyOntoItsLaidOutPlace) {
    auto& s = MakePanel({100, 50}, {-900, 50});
    Frames(1);
    EXPECT_EQ(At(s), (Vector2{-900, 50}));
    EXPECT_EQ(s.endingPositionOnScreen, (Vector2{100, 50}));
    Frames(30);
    EXPECT_EQ(At(s), (Vector2{-900, 50})) << "nothing moves before the scene says so";

    Raise(true);
    Frames(15);  // a quarter second of half a second
    EXPECT_NEAR(At(s).x, -400.0f, 0.01f);
    EXPECT_TRUE(s.isMovingIntoPosition);
    Frames(15);
    EXPECT_EQ(At(s), (Vector2{100, 50}));
    EXPECT_FALSE(s.isMovingIntoPosition);
}

TEST_F(Slide, SlidesOffOnlyAfterItsDelay) {
    auto& s = MakePanel({100, 50}, {-900, 50});
    s.delayInSecBeforeSlidingOffScreen = 0.2f;
    Frames(1);
    Raise(true);
    Seconds(0.5);
    Raise(false);
    EXPECT_FALSE(s.isSlidingOnScreen);
    Seconds(0.2);
    EXPECT_EQ(At(s), (Vector2{100, 50})) << "still waiting for the delay";
    Frames(16);
    EXPECT_LT(At(s).x, 100.0f);
    Seconds(0.5);
    EXPECT_EQ(At(s), (Vector2{-900, 50}));
}

TEST_F(Slide, OffsetModeStartsFromTheLaidOutPlacePlusTheOffset) {
    struct Case {
        bool useOffset;
        Vector2 expectedStart;
    };
    for (const Case& c : {Case{false, {-900, 0}}, Case{true, {100 + 30, 50 - 400}}}) {
        auto& s = MakePanel({100, 50}, {-900, 0});
        s.isUsingPositionOffsetInsteadOfAbsolute = c.useOffset;
        s.startingPositionOffset = {30, -400};
        Frames(1);
        EXPECT_EQ(s.startingPositionOffscreen, c.expectedStart) << c.useOffset;
        EXPECT_EQ(At(s), c.expectedStart) << c.useOffset;
        engine.Destroy(s.gameObject());
        Frames(1);
    }
}

TEST_F(Slide, ToldToSlideOnBeforeItsFirstFrameStillStartsOffscreen) {
    for (float delay : {0.0f, 0.3f}) {
        auto& s = MakePanel({100, 50}, {-900, 50});
        s.delayInSecBeforeSlidingOnScreen = delay;
        Raise(true);
        std::vector<float> xs;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            xs.push_back(At(s).x);
        }
        EXPECT_LT(xs.front(), -800.0f) << "delay " << delay;
        for (std::size_t i = 1; i < xs.size(); ++i)
            ASSERT_GE(xs[i], xs[i - 1]) << "it only ever moves on screen; delay " << delay;
        EXPECT_EQ(At(s), (Vector2{100, 50})) << "delay " << delay;
        engine.Destroy(s.gameObject());
        Frames(1);
    }
}

TEST_F(Slide, ALaterOrderReplacesOneStillWaitingForItsDelay) {
    auto& s = MakePanel({100, 50}, {-900, 50});
    s.delayInSecBeforeSlidingOnScreen = 1.0f;
    Frames(1);
    Raise(true);
    Seconds(0.1);
    Raise(false);
    Seconds(1);  // past the time the first order would have started
    EXPECT_EQ(At(s), (Vector2{-900, 50}));
    EXPECT_FALSE(s.isMovingIntoPosition);
}

TEST_F(Slide, ListensOnlyWhileEnabled) {
    auto& s = MakePanel({100, 50}, {-900, 50});
    Frames(1);
    s.SetEnabled(false);
    EXPECT_FALSE(SlideIntoPosition::SlideComponents(engine).HasListeners());
    Raise(true);
    s.SetEnabled(true);
    Seconds(1);
    EXPECT_EQ(At(s), (Vector2{-900, 50}));
    Raise(true);
    Seconds(1);
    EXPECT_EQ(At(s), (Vector2{100, 50}));
}

TEST_F(Slide, DisablingDropsASlideStillWaitingForItsDelay) {
    auto& s = MakePanel({100, 50}, {-900, 50});
    s.delayInSecBeforeSlidingOnScreen = 0.5f;
    Frames(1);
    Raise(true);
    s.SetEnabled(false);
    Seconds(0.2);
    s.SetEnabled(true);
    Seconds(1);
    EXPECT_EQ(At(s), (Vector2{-900, 50}));
}

TEST_F(Slide, SlidesToAReplacedEnd) {
    auto& s = MakePanel({100, 50}, {-900, 50});
    Frames(1);
    s.SetEndingPositionOnScreen(-100, 20);
    Raise(true);
    Seconds(1);
    EXPECT_EQ(At(s), (Vector2{-100, 20}));
}

TEST_F(Slide, AZeroDurationArrivesOnTheNextFrame) {
    auto& s = MakePanel({100, 50}, {-900, 50}, 0.0f);
    Frames(1);
    Raise(true);
    Frames(1);
    EXPECT_EQ(At(s), (Vector2{100, 50}));
}

TEST_F(Slide, EveryEngineHasItsOwnSlideEvent) {
    MakePanel({100, 50}, {-900, 50});
    engine::Engine other;
    EXPECT_FALSE(SlideIntoPosition::SlideComponents(other).HasListeners());
    EXPECT_TRUE(SlideIntoPosition::SlideComponents(engine).HasListeners());
}

}  // namespace
}  // namespace uitest
