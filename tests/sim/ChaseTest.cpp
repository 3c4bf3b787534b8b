/*
 * Checks how the simulated toy chases a ball once the app lets go of it. Each test sets the toy
 * and the ball down, runs the world and reads the chase state, the wheels or the special mode
 * reports, with the exit from app mode as the trigger. The ball must be in view at the exit, or
 * have been shortly before. A chase that reaches the ball is reported as stopped; one that gives
 * up or is taken back by a keep-alive ends without a report.
 */
#include <gtest/gtest.h>

#include "tests/sim/ToyHarness.h"

namespace {

using namespace simtest;

const Bytes kExitAppMode{80, 0};
const Bytes kKeepAlive{80, 141};
const Bytes kChaseStarted{8, 1, 1};
const Bytes kChaseStopped{8, 1, 0};

class Chase : public ::testing::Test {
  protected:
    void SetUp() override {
        toy.Connect();
        // Heading 0 points along x and angles grow toward y, so from here a ball at a larger y
        // lies to the toy's left.
        toy.control().PlaceToy({{1.0, 1.0}, 0.0});
    }

    bool Chasing() const { return toy.world.firmware().modes().chasing(); }

    ToyHarness toy;
};

TEST_F(Chase, LeavingAppModeWithTheBallInViewDrivesToItAndReportsTheChaseStopped) {
    // Ahead and a little to the left, so the toy has to steer.
    toy.control().MoveBall({2.2, 1.3});
    ASSERT_TRUE(toy.world.room().SeesBall());
    toy.Send(kExitAppMode);
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::SPECIAL_MODE_REPORTING), kChaseStarted);
    ASSERT_TRUE(toy.RunUntil(15.0, [&] { return !Chasing(); }));
    EXPECT_EQ(toy.Last(Op::SPECIAL_MODE_REPORTING), kChaseStopped);
    EXPECT_LE(toy.world.room().DistanceToBall(), sim::SpecialModes::kChaseReachMetres);
    toy.Run(0.5);
    EXPECT_EQ(toy.world.firmware().wheels(), (sim::WheelCommand{0, 0}));
}

TEST_F(Chase, LeavingAppModeWithoutTheBallInViewStartsNoChase) {
    // Seen from (1, 1) this is 0.7 m back and 1.7 m to the left, a bearing of about 112 degrees.
    toy.control().MoveBall({0.3, 2.7});
    toy.Send(kExitAppMode);
    toy.Run(1.0);
    EXPECT_FALSE(Chasing());
    EXPECT_TRUE(toy.Messages(Op::SPECIAL_MODE_REPORTING).empty());
}

TEST_F(Chase, WithoutASightingForTenSecondsTheChaseGivesUpWithoutAReport) {
    toy.control().MoveBall({2.0, 1.0});
    toy.Send(kExitAppMode);
    toy.Run(0.2);
    ASSERT_TRUE(Chasing());
    // Behind the sofa, out of the toy's sight from anywhere it turns.
    const sim::Obstacle& sofa = sim::DefaultFurniture()[0];
    toy.control().MoveBall({sofa.Centre().x, 3.0 - sim::kBallRadius});
    // The ten seconds count from the last sighting, not from the start of the chase, so the time
    // is taken at the moment the ball is hidden.
    const double lost = toy.world.now();
    ASSERT_TRUE(toy.RunUntil(12.0, [&] { return !Chasing(); }));
    EXPECT_NEAR(toy.world.now() - lost, 10.0, 0.2);
    EXPECT_EQ(toy.Messages(Op::SPECIAL_MODE_REPORTING).size(), 1u);
    EXPECT_EQ(toy.Last(Op::SPECIAL_MODE_REPORTING), kChaseStarted);
}

// The app hands the toy over a report or two after a sighting; a toy turning on the spot may
// have lost the ball by then, and goes after it all the same.
TEST_F(Chase, ABallSeenAMomentAgoStartsAChaseButOneSeenLongAgoDoesNot) {
    struct Case {
        double lostFor;
        bool chases;
    };
    // Each case gets its own harness, so no sighting or chase carries over. At heading 0 the ball
    // bears about 17 degrees and is seen; after the turn to 90 it bears about -73 and is lost. The
    // age at which a sighting no longer counts thus lies between 0.2 s and 1 s.
    for (const Case& c : {Case{0.2, true}, Case{1.0, false}}) {
        ToyHarness fresh;
        fresh.Connect();
        fresh.control().PlaceToy({{1.0, 1.0}, 0.0});
        fresh.control().MoveBall({2.0, 1.3});
        fresh.Run(0.1);
        fresh.control().PlaceToy({{1.0, 1.0}, 90.0});  // the ball now lies to its right
        ASSERT_FALSE(fresh.world.room().SeesBall());
        fresh.Run(c.lostFor);
        fresh.Send(kExitAppMode);
        fresh.Run(0.05);
        EXPECT_EQ(fresh.world.firmware().modes().chasing(), c.chases) << c.lostFor;
        if (!c.chases) continue;
        EXPECT_TRUE(
            fresh.RunUntil(15.0, [&] { return !fresh.world.firmware().modes().chasing(); }));
        EXPECT_EQ(fresh.Last(Op::SPECIAL_MODE_REPORTING), kChaseStopped);
    }
}

TEST_F(Chase, AToyStuckAgainstFurnitureBacksOffAndStillReachesTheBall) {
    // The ball just past the corner of the toy box: driving straight at it, the toy's body
    // catches the corner.
    const sim::Obstacle& box = sim::DefaultFurniture()[1];
    toy.control().PlaceToy({{box.max.x + 0.15, box.max.y + 0.5}, -97.0});
    toy.control().MoveBall({box.max.x, box.min.y - 0.3});
    toy.Run(0.1);
    ASSERT_TRUE(toy.world.room().SeesBall());
    toy.Send(kExitAppMode);
    toy.Run(0.1);
    ASSERT_TRUE(Chasing());
    bool stuck = false;
    ASSERT_TRUE(toy.RunUntil(30.0, [&] {
        // The toy drives forward again before the chase ends, so the flag has to latch a negative
        // speed when it appears; the wheels afterwards would show nothing of it.
        stuck = stuck || toy.world.firmware().wheels().speed < 0;
        return !Chasing();
    }));
    EXPECT_TRUE(stuck) << "the toy never had to back off";
    EXPECT_EQ(toy.Last(Op::SPECIAL_MODE_REPORTING), kChaseStopped);
}

TEST_F(Chase, SpinsTowardWhereTheBallWasLastSeen) {
    toy.control().MoveBall({2.0, 1.4});  // ahead-left
    toy.Send(kExitAppMode);
    toy.Run(0.1);
    toy.control().MoveBall({0.2, 2.9});
    toy.Run(0.2);
    // The ball was last seen about 22 degrees to the left, and the negative direction turns the
    // toy that way.
    EXPECT_EQ(toy.world.firmware().wheels(),
              (sim::WheelCommand{0, -sim::SpecialModes::kChaseSearchTurn}));
}

TEST_F(Chase, AKeepAliveTakesTheToyBackSilently) {
    toy.control().MoveBall({2.3, 1.0});
    toy.Send(kExitAppMode);
    toy.Run(0.5);
    ASSERT_TRUE(Chasing());
    toy.Send(kKeepAlive);
    toy.Run(0.5);
    EXPECT_FALSE(Chasing());
    EXPECT_TRUE(toy.world.firmware().inAppMode());
    // The latest report is still the start, which is how the silence shows: a reported end would
    // have taken its place.
    EXPECT_EQ(toy.Last(Op::SPECIAL_MODE_REPORTING), kChaseStarted);
    EXPECT_EQ(toy.world.firmware().wheels(), (sim::WheelCommand{0, 0}));
}

TEST_F(Chase, TheChaseStateIsReportedOnQuery) {
    toy.control().MoveBall({2.3, 1.0});
    toy.Send({8, 1});
    toy.Run(0.1);
    // No chase has run yet, so a report ending in 0 says that none is under way, not that one has
    // just ended.
    EXPECT_EQ(toy.Last(Op::SPECIAL_MODE_REPORTING), kChaseStopped);
    toy.Send(kExitAppMode);
    toy.Send({8, 1});
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::SPECIAL_MODE_REPORTING), kChaseStarted);
}

}  // namespace
