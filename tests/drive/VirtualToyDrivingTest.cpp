#include <gtest/gtest.h>

#include <cmath>

#include "DriveFixture.h"

namespace drivetest {
namespace {

struct VirtualToyDriving : DriveFixture {
    VirtualToyDriving() {
        ConnectToy();
        EnterAndUnlock();
    }
    sim::Vec2 Where() const { return world->room().toy().position; }
    static double Apart(sim::Vec2 a, sim::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    // Seconds until the toy stops moving (no change over a quarter second), or -1.
    double SecondsUntilStill(double atMost) {
        const double start = Now();
        sim::Vec2 last = Where();
        double stillSince = Now();
        while (Now() - start < atMost) {
            engine.StepFrames(1);
            if (Apart(Where(), last) > 1e-6) stillSince = Now();
            last = Where();
            if (Now() - stillSince >= 0.25) return stillSince - start;
        }
        return -1;
    }
};

TEST_F(VirtualToyDriving, TheToyRollsWhileDrivenAndStopsWhenLetGo) {
    const sim::Vec2 start = Where();
    Hold(0, 1);
    engine.StepSeconds(1.0);
    EXPECT_GT(Apart(Where(), start), 0.2) << "full speed forward for a second";
    Release();
    const double still = SecondsUntilStill(3);
    EXPECT_GE(still, 0) << "it never stood still";
    EXPECT_LE(still, 1.0);
}

TEST_F(VirtualToyDriving, TheToyStopsWithinASecondOnceTheAppFallsSilent) {
    Hold(0.5f, 1);
    engine.StepSeconds(1.0);
    const sim::Vec2 moving = Where();
    engine.StepFrames(1);
    ASSERT_GT(Apart(Where(), moving), 1e-4);
    // The scene goes away mid-drive without a word: only what it queued on the toy is left.
    engine.Destroy(drive->gameObject());
    const double still = SecondsUntilStill(3);
    EXPECT_GE(still, 0) << "it never stood still";
    EXPECT_LE(still, 1.0);
}

}  // namespace
}  // namespace drivetest
