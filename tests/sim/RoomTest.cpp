#include "sim/Room.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace sim;

constexpr double kFrame = 1.0 / 60.0;

// Drives in frames as the world does; returns whether any frame was blocked.
bool DriveFor(Room& room, double seconds, int speed, int direction) {
    bool blocked = false;
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
        blocked |= room.Drive(kFrame, speed, direction).blocked;
    return blocked;
}

Room RoomWithToyAt(Pose toy, Vec2 ball = {3.5, 2.5}) {
    RoomLayout layout;
    layout.toyStart = toy;
    layout.ball = ball;
    return Room(layout);
}

TEST(RoomDriving, FullSpeedCoversTheFullSpeedDistancePerSecond) {
    Room room = RoomWithToyAt({{1.0, 1.5}, 0.0});
    DriveFor(room, 1.0, 100, 0);
    EXPECT_NEAR(room.toy().position.x, 1.0 + kFullSpeedMetresPerSecond, 1e-9);
    EXPECT_NEAR(room.toy().position.y, 1.5, 1e-9);
}

TEST(RoomDriving, PositiveDirectionTurnsClockwiseOnTheSpot) {
    Room room = RoomWithToyAt({{2.0, 1.5}, 0.0});
    DriveFor(room, 0.5, 0, 100);
    EXPECT_NEAR(room.toy().headingDegrees, -kFullTurnDegreesPerSecond / 2.0, 1e-9);
    EXPECT_NEAR(room.toy().position.x, 2.0, 1e-12);
}

TEST(RoomDriving, ReverseDrivesBackwards) {
    Room room = RoomWithToyAt({{2.0, 1.5}, 90.0});
    DriveFor(room, 1.0, -50, 0);
    EXPECT_NEAR(room.toy().position.y, 1.5 - kFullSpeedMetresPerSecond / 2.0, 1e-9);
}

TEST(RoomDriving, AWallStopsTheToyTouchingIt) {
    Room room = RoomWithToyAt({{3.5, 1.5}, 0.0});
    EXPECT_TRUE(DriveFor(room, 2.0, 100, 0));
    EXPECT_LE(room.toy().position.x + kToyRadius, room.width());
    EXPECT_GT(room.toy().position.x + kToyRadius, room.width() - 0.011);
}

TEST(RoomDriving, AnObstacleStopsTheToy) {
    RoomLayout layout;
    layout.toyStart = {{1.0, 1.5}, 0.0};
    layout.obstacles = {{{2.0, 1.0}, {2.5, 2.0}}};
    Room room(layout);
    EXPECT_TRUE(DriveFor(room, 3.0, 100, 0));
    EXPECT_LT(room.toy().position.x, 2.0 - kToyRadius + 1e-9);
}

TEST(RoomDriving, DrivingFreelyIsNotBlocked) {
    Room room = RoomWithToyAt({{1.0, 1.5}, 0.0});
    EXPECT_FALSE(DriveFor(room, 1.0, 60, 30));
}

TEST(RoomDriving, AToyOffItsWheelsDoesNotMove) {
    Room held = RoomWithToyAt({{1.0, 1.5}, 0.0});
    held.PickUp();
    DriveFor(held, 1.0, 100, 50);
    EXPECT_EQ(held.toy().position, (Vec2{1.0, 1.5}));

    Room fallen = RoomWithToyAt({{1.0, 1.5}, 0.0});
    fallen.KnockOver(Posture::OnSide);
    DriveFor(fallen, 1.0, 100, 50);
    EXPECT_EQ(fallen.toy().position, (Vec2{1.0, 1.5}));
    EXPECT_EQ(fallen.toy().headingDegrees, 0.0);
}

TEST(RoomDriving, TheToyPushesItsBallAhead) {
    Room room = RoomWithToyAt({{1.0, 1.5}, 0.0}, {1.5, 1.5});
    DriveFor(room, 1.5, 60, 0);
    EXPECT_NEAR(room.ball().x - room.toy().position.x, kToyRadius + kBallRadius, 1e-6);
    EXPECT_NEAR(room.ball().y, 1.5, 1e-9);
}

TEST(RoomDriving, ABallWedgedAgainstTheWallBlocksTheToy) {
    Room room = RoomWithToyAt({{3.5, 1.5}, 0.0}, {3.9, 1.5});
    EXPECT_TRUE(DriveFor(room, 2.0, 60, 0));
    EXPECT_LE(room.ball().x + kBallRadius, room.width());
}

TEST(RoomDock, DrivingAwayUndocks) {
    Room room;
    room.PlaceOnDock();
    EXPECT_TRUE(room.isDocked());
    DriveFor(room, 0.2, 50, 0);
    EXPECT_TRUE(room.isDocked());
    DriveFor(room, 1.0, 50, 0);
    EXPECT_FALSE(room.isDocked());
}

TEST(RoomDock, UndockSetsTheToyInFrontOfTheDock) {
    Room room;
    room.PlaceOnDock();
    room.TakeOffDock();
    EXPECT_FALSE(room.isDocked());
    EXPECT_NEAR(Distance(room.toy().position, room.dock().position), kUndockDistance, 1e-9);
}

TEST(RoomDock, PickingUpUndocks) {
    Room room;
    room.PlaceOnDock();
    room.PickUp();
    EXPECT_FALSE(room.isDocked());
}

TEST(RoomLimits, ThingsPlacedOutsideTheRoomStayInside) {
    Room room;
    room.MoveBall({-5.0, 99.0});
    EXPECT_EQ(room.ball(), (Vec2{kBallRadius, room.height() - kBallRadius}));
    room.PlaceToy({{10.0, -1.0}, 720.0 + 45.0});
    EXPECT_EQ(room.toy().position, (Vec2{room.width() - kToyRadius, kToyRadius}));
    EXPECT_NEAR(room.toy().headingDegrees, 45.0, 1e-9);
}

TEST(RoomLimits, ANonsenseRoomSizeFallsBackToTheDefault) {
    RoomLayout layout;
    layout.width = -1.0;
    layout.height = 0.0;
    Room room(layout);
    EXPECT_EQ(room.width(), RoomLayout{}.width);
    EXPECT_EQ(room.height(), RoomLayout{}.height);
}

struct Sighting {
    const char* what;
    double ballBearingDegrees;
    double ballDistance;
    bool left;
    bool right;
};

void PrintTo(const Sighting& c, std::ostream* os) {
    *os << c.what;
}

class RoomInfrared : public ::testing::TestWithParam<Sighting> {};

TEST_P(RoomInfrared, EachReceiverSeesTheBallInItsConeAndRange) {
    const Sighting& s = GetParam();
    const Vec2 toy{2.0, 1.5};
    const double heading = 30.0;
    Room room = RoomWithToyAt({toy, heading},
                              toy + HeadingVector(heading + s.ballBearingDegrees) * s.ballDistance);
    EXPECT_EQ(room.Sees(Receiver::Left), s.left);
    EXPECT_EQ(room.Sees(Receiver::Right), s.right);
}

INSTANTIATE_TEST_SUITE_P(
    Bearings, RoomInfrared,
    ::testing::Values(Sighting{"StraightAhead", 0.0, 1.0, true, true},
                      Sighting{"AheadLeft", 25.0, 1.0, true, false},
                      Sighting{"AheadRight", -25.0, 1.0, false, true},
                      Sighting{"FarLeft", 60.0, 1.0, false, false},
                      Sighting{"Behind", 180.0, 0.5, false, false},
                      Sighting{"OutOfRange", 0.0, kInfraredRangeMetres + 0.05, false, false},
                      Sighting{"JustInRange", 0.0, kInfraredRangeMetres - 0.05, true, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(RoomInfraredBlocked, AnObstacleHidesTheBall) {
    RoomLayout layout;
    layout.toyStart = {{1.0, 1.5}, 0.0};
    layout.ball = {2.2, 1.5};
    layout.obstacles = {{{1.5, 1.4}, {1.6, 1.6}}};
    EXPECT_FALSE(Room(layout).SeesBall());
    layout.obstacles = {{{1.5, 2.0}, {1.6, 2.2}}};
    EXPECT_TRUE(Room(layout).SeesBall());
}

TEST(RoomInfraredBlocked, AToyOffItsWheelsSeesNothing) {
    Room room = RoomWithToyAt({{1.0, 1.5}, 0.0}, {2.0, 1.5});
    ASSERT_TRUE(room.SeesBall());
    room.KnockOver(Posture::OnBack);
    EXPECT_FALSE(room.SeesBall());
    room.SetUpright();
    room.PickUp();
    EXPECT_FALSE(room.SeesBall());
    room.PutDown();
    EXPECT_TRUE(room.SeesBall());
}

}  // namespace
