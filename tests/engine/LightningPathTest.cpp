#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/LightningPath.h"

namespace {

using engine::LightningPath;
using engine::Vector2;

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    const float lengthSquared = d.x * d.x + d.y * d.y;
    const float t =
        lengthSquared > 0
            ? std::clamp(((p - a).x * d.x + (p - a).y * d.y) / lengthSquared, 0.0f, 1.0f)
            : 0.0f;
    return (p - (a + d * t)).Length();
}

// A path of three points on a canvas, stepped at the engine's fixed 60 frames a second.
struct LightningPathTest : ::testing::Test {
    engine::Engine engine;
    LightningPath* path = nullptr;

    void SetUp() override {
        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& object = engine.CreateObject("Wire", &canvas);
        path = &object.AddComponent<LightningPath>();
        path->points = {{-200, 0}, {0, 100}, {200, 0}};
    }

    // Runs frames for the given seconds and gives the times at which a flash began.
    std::vector<double> FlashStarts(double seconds) {
        std::vector<double> starts;
        int seen = path->flashCount();
        const int frames = static_cast<int>(std::lround(seconds * engine.targetFrameRate));
        for (int i = 0; i < frames; ++i) {
            engine.StepFrames(1);
            if (path->flashCount() != seen) starts.push_back(engine.time().timeAsDouble);
            seen = path->flashCount();
        }
        return starts;
    }
};

TEST_F(LightningPathTest, AShownPathFlashesInItsFirstFrame) {
    // The points came after the component was added, as when a scene is built.
    engine.StepFrames(1);
    EXPECT_TRUE(path->IsFlashing());
    EXPECT_EQ(path->flashCount(), 1);
    EXPECT_FALSE(path->bolt().empty());
}

TEST_F(LightningPathTest, WithRepeatOnItFlashesAgainAfterEachPause) {
    const double period = path->flashSeconds + path->pauseSeconds;
    const std::vector<double> starts = FlashStarts(2.0);
    ASSERT_GE(starts.size(), 5u);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], period, 2.5 / engine.targetFrameRate);
}

TEST_F(LightningPathTest, AFlashLastsItsTimeAndThePauseShowsNothing) {
    int visibleFrames = 0;
    while (path->IsFlashing()) {
        ++visibleFrames;
        engine.StepFrames(1);
    }
    EXPECT_NEAR(visibleFrames, path->flashSeconds * engine.targetFrameRate, 1.5);
    EXPECT_TRUE(path->bolt().empty());
}

TEST_F(LightningPathTest, WithRepeatOffItFlashesOnceAndStaysDark) {
    path->repeat = false;
    EXPECT_TRUE(FlashStarts(2.0).empty());
    EXPECT_EQ(path->flashCount(), 1);
    EXPECT_FALSE(path->IsFlashing());
    EXPECT_TRUE(path->bolt().empty());
}

TEST_F(LightningPathTest, SwitchingRepeatBackOnResumesFlashing) {
    path->repeat = false;
    engine.StepSeconds(1.0);
    ASSERT_FALSE(path->IsFlashing());
    path->repeat = true;
    engine.StepFrames(1);
    EXPECT_TRUE(path->IsFlashing());
    EXPECT_EQ(path->flashCount(), 2);
}

TEST_F(LightningPathTest, TheBoltTakesANewShapeEveryTwentiethToTenthOfASecond) {
    std::vector<double> changes;
    std::vector<Vector2> shape = path->bolt();
    int shapes = path->shapeCount();
    path->flashSeconds = 2.0f;
    for (int i = 0; i < 120; ++i) {
        engine.StepFrames(1);
        if (path->shapeCount() != shapes) {
            changes.push_back(engine.time().timeAsDouble);
            EXPECT_NE(path->bolt(), shape) << "a new shape differs from the last";
            shape = path->bolt();
            shapes = path->shapeCount();
        }
    }
    ASSERT_GE(changes.size(), 10u);
    const double frame = 1.0 / engine.targetFrameRate;
    for (std::size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GE(changes[i] - changes[i - 1], path->minRegenerateSeconds - 1e-6);
        EXPECT_LE(changes[i] - changes[i - 1], path->maxRegenerateSeconds + frame + 1e-6);
    }
}

TEST_F(LightningPathTest, TheBoltRunsFromEndToEndWithinItsJitterOfThePath) {
    path->jitter = 8;
    for (int flash = 0; flash < 20; ++flash) {
        path->Flash();
        const std::vector<Vector2>& bolt = path->bolt();
        ASSERT_GE(bolt.size(), path->points.size());
        EXPECT_EQ(bolt.front(), path->points.front());
        EXPECT_EQ(bolt.back(), path->points.back());
        for (const Vector2& p : bolt) {
            float nearest = 1e9f;
            for (std::size_t i = 1; i < path->points.size(); ++i)
                nearest =
                    std::min(nearest, DistanceToSegment(p, path->points[i - 1], path->points[i]));
            EXPECT_LE(nearest, path->jitter + 1e-3f);
        }
    }
}

TEST_F(LightningPathTest, APathOfFewerThanTwoPointsDrawsNothing) {
    path->points = {{5, 5}};
    path->Flash();
    EXPECT_TRUE(path->bolt().empty());
    path->points.clear();
    engine.StepSeconds(1.0);
    EXPECT_TRUE(path->bolt().empty());
}

TEST_F(LightningPathTest, DisablingStopsItAndEnablingFlashesAtOnce) {
    path->SetEnabled(false);
    EXPECT_FALSE(path->IsFlashing());
    EXPECT_TRUE(path->bolt().empty());
    engine.StepSeconds(1.0);
    EXPECT_EQ(path->flashCount(), 1);
    path->SetEnabled(true);
    EXPECT_TRUE(path->IsFlashing());
    EXPECT_EQ(path->flashCount(), 1) << "the count starts again";
}

TEST_F(LightningPathTest, FlashingLeavesTheEnginesRandomDrawsAlone) {
    engine::Random untouched;
    engine.StepSeconds(1.0);
    EXPECT_EQ(engine.random().Range(0, 1000000), untouched.Range(0, 1000000));
}

TEST_F(LightningPathTest, ThePathNeverTakesThePointer) {
    path->gameObject().rectTransform().sizeDelta = {400, 400};
    EXPECT_EQ(engine.eventSystem().Raycast(path->gameObject().ScreenCenter()), nullptr);
}

}  // namespace
