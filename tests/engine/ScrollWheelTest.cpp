#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::ScrollRect;
using engine::Vector2;

// A vertical list 400 units tall showing 1200 units of content, its top at the area's top,
// scrolled with a gliding wheel of 40 units a step.
struct ScrollWheelTest : ::testing::Test {
    engine::Engine engine;
    ScrollRect* scroll = nullptr;
    engine::GameObject* content = nullptr;

    void SetUp() override {
        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& area = engine.CreateObject("Area", &canvas);
        area.rectTransform().sizeDelta = {300, 400};
        area.AddComponent<engine::Image>();
        scroll = &area.AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->scrollSensitivity = 40;
        scroll->wheelGlideSeconds = 0.1f;
        content = &engine.CreateObject("Content", &area);
        content->rectTransform().anchorMin = content->rectTransform().anchorMax = {0.5f, 1};
        content->rectTransform().pivot = {0.5f, 1};
        content->rectTransform().sizeDelta = {300, 1200};
        scroll->SetContent(content);
        engine.StepFrames(1);
    }

    float Y() const { return content->rectTransform().anchoredPosition.y; }
    void Wheel(float steps) {
        engine.input().Wheel(scroll->gameObject().ScreenCenter(), {0, steps});
    }
};

TEST_F(ScrollWheelTest, AStepGlidesInOverSeveralFramesAndEndsOnItsDistance) {
    Wheel(-1);  // wheel down shows what is below: the content moves up
    engine.StepFrames(1);
    EXPECT_GT(Y(), 0.0f);
    EXPECT_LT(Y(), 40.0f) << "not all at once";
    const float first = Y();
    engine.StepFrames(1);
    EXPECT_GT(Y(), first);
    EXPECT_LT(Y() - first, first) << "each frame takes less than the one before";
    engine.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Y(), 40.0f);
    EXPECT_EQ(scroll->velocity.y, 0.0f) << "nothing glides on past the step";
}

TEST_F(ScrollWheelTest, StepsAddUpAndOppositeStepsCancel) {
    Wheel(-1);
    Wheel(-2);
    engine.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Y(), 120.0f);
    Wheel(-1);
    Wheel(1);
    engine.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Y(), 120.0f);
}

TEST_F(ScrollWheelTest, AGlideStopsAtTheEndOfTheContentForBothMovementTypes) {
    for (auto type : {ScrollRect::MovementType::Clamped, ScrollRect::MovementType::Elastic}) {
        scroll->movementType = type;
        content->rectTransform().anchoredPosition = {};
        Wheel(-100);  // far more than the 800 units hidden below
        engine.StepFrames(3);
        EXPECT_LE(Y(), 800.0f + 1e-3f);
        engine.StepSeconds(1.0);
        EXPECT_NEAR(Y(), 800.0f, 1e-3f);
        Wheel(1);
        engine.StepSeconds(1.0);
        EXPECT_NEAR(Y(), 760.0f, 1e-3f) << "the step past the end was dropped, not kept";
    }
}

TEST_F(ScrollWheelTest, ADragTakesOverFromAGlide) {
    Wheel(-5);
    engine.StepFrames(1);
    const Vector2 centre = scroll->gameObject().ScreenCenter();
    engine.input().PointerDown(centre);
    engine.input().PointerMove(centre + Vector2{0, 30});
    engine.StepFrames(1);
    const float held = Y();
    engine.StepFrames(30);
    EXPECT_FLOAT_EQ(Y(), held) << "the held drag is not pushed on by the wheel";
    engine.input().PointerUp(centre + Vector2{0, 30});
    engine.StepSeconds(1.0);
    EXPECT_LT(Y(), 200.0f) << "the rest of the wheel's 200 units is gone";
}

TEST_F(ScrollWheelTest, WithoutAGlideTimeAStepMovesAtOnce) {
    scroll->wheelGlideSeconds = 0;
    Wheel(-1);
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(Y(), 40.0f);
}

}  // namespace
