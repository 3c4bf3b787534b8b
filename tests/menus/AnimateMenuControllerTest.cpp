#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "menus/AnimateMenuController.h"

namespace menutest {
namespace {

constexpr double kFrame = 1.0 / 60;

// A menu group under a zooming object, stepped by hand.
struct Zoom : ::testing::Test {
    engine::Engine engine;
    engine::GameObject& object = engine.CreateObject("animateMenuController");
    kelvan::AnimateMenuController& zoom = object.AddComponent<kelvan::AnimateMenuController>();
    engine::CanvasGroup& group =
        engine.CreateObject("menu", &object).AddComponent<engine::CanvasGroup>();

    Zoom() {
        zoom.SetMenu(&group);
        engine.StepFrames(1);
    }
    void Set(float alpha, float scale) {
        group.alpha = alpha;
        object.rectTransform().localScale = {scale, scale, scale};
    }
    float Scale() const { return object.rectTransform().localScale.x; }
};

TEST_F(Zoom, FadesLinearlyZoomsEasingOutAndEndsExactlyOnTheTargets) {
    struct Case {
        const char* what;
        bool in;
        float alpha, scale, time;
    };
    for (const Case& c : {Case{"in from tiny", true, 0.0f, 0.05f, 1.0f},
                          Case{"out from full", false, 1.0f, 1.0f, 0.3f},
                          Case{"in from half", true, 0.5f, 0.5f, 0.5f}}) {
        Set(c.alpha, c.scale);
        const float target = c.in ? 1.0f : 0.0f;
        const double start = engine.time().timeAsDouble;
        c.in ? zoom.AnimateIn(c.time) : zoom.AnimateOut(c.time);
        float previousScale = c.scale;
        while (zoom.isAnimating() && engine.time().timeAsDouble - start < c.time + 1.0) {
            engine.StepFrames(1);
            const auto elapsed = static_cast<float>(engine.time().timeAsDouble - start);
            if (!zoom.isAnimating()) break;
            const float fraction = elapsed / c.time;
            EXPECT_NEAR(group.alpha, c.alpha + (target - c.alpha) * fraction, 1e-4f) << c.what;
            // Each frame closes the given share of what is left, so the zoom runs ahead of a
            // straight line and slows down towards the end.
            EXPECT_NEAR(Scale(), previousScale + (target - previousScale) * fraction, 1e-4f)
                << c.what;
            const float straightLine = c.scale + (target - c.scale) * fraction;
            if (fraction > 0.1f) {
                EXPECT_GT(c.in ? Scale() - straightLine : straightLine - Scale(), 0.0f) << c.what;
            }
            previousScale = Scale();
        }
        EXPECT_FALSE(zoom.isAnimating()) << c.what;
        EXPECT_NEAR(engine.time().timeAsDouble - start, c.time, kFrame + 1e-6) << c.what;
        EXPECT_EQ(group.alpha, target) << c.what;
        EXPECT_EQ(object.rectTransform().localScale, (engine::Vector3{target, target, target}))
            << c.what;
    }
}

TEST_F(Zoom, AnOutTakesOverFromWhereAnInHadGot) {
    Set(0.0f, 0.05f);
    zoom.AnimateIn(1.0f);
    engine.StepSeconds(0.5);
    const float alphaReached = group.alpha;
    ASSERT_NEAR(alphaReached, 0.5f, 0.02f);
    zoom.AnimateOut(0.3f);
    engine.StepSeconds(0.15);
    EXPECT_NEAR(group.alpha, alphaReached / 2, 0.02f);
    engine.StepSeconds(0.2);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(Zoom, AZeroTimeJumpsStraightToTheTargets) {
    Set(1.0f, 1.0f);
    zoom.AnimateOut(0.0f);
    EXPECT_FALSE(zoom.isAnimating());
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(Zoom, WithoutAGroupItStillZooms) {
    zoom.SetMenu(nullptr);
    Set(1.0f, 0.05f);
    zoom.AnimateIn(0.2f);
    engine.StepSeconds(0.3);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(group.alpha, 1.0f) << "the group was not touched";
}

}  // namespace
}  // namespace menutest
