/*
 * Tests the room's geometry and physics on their own, with no firmware or radio link: driving,
 * collisions, the dock, limits on placement, infrared sight and movable furniture. Most tests
 * build a Room from a layout, drive it frame by frame or place things in it, and then read
 * positions back. Heading 0 points along x and 90 along y, angles grow counter-clockwise, while a
 * positive drive direction turns clockwise. Positions refer to centres, so limits and contacts are
 * offset by the radius of the toy or ball.
 */
#include "sim/Room.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using namespace sim;

// Sixty steps a second; distances and contacts below are the sum of steps of this size.
constexpr double kFrame = 1.0 / 60.0;

// Drives in frames as the world does; returns whether any frame was blocked.
bool DriveFor(Room& room, double seconds, int speed, int direction) {
    bool blocked = false;
    // Adding 0.5 rounds to the nearest frame: 0.2 s must give 12 steps even if the division comes
    // out a hair below 12.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
        blocked |= room.Drive(kFrame, speed, direction).blocked;
    return blocked;
}

// Only the toy and the ball are set, so the default furniture stays in the room and the routes
// driven in these tests must keep clear of it.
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
    // Half a second at the full turn rate covers half of kFullTurnDegreesPerSecond; the sign is
    // negative because clockwise lowers the heading.
    EXPECT_NEAR(room.toy().headingDegrees, -kFullTurnDegreesPerSecond / 2.0, 1e-9);
    EXPECT_NEAR(room.toy().position.x, 2.0, 1e-12);
}

TEST(RoomDriving, ReverseDrivesBackwards) {
    Room room = RoomWithToyAt({{2.0, 1.5}, 90.0});
    DriveFor(room, 1.0, -50, 0);
    // Facing 90 the toy looks along y, so reversing lowers y, and speed 50 covers half the
    // full-speed distance.
    EXPECT_NEAR(room.toy().position.y, 1.5 - kFullSpeedMetresPerSecond / 2.0, 1e-9);
}

TEST(RoomDriving, AWallStopsTheToyTouchingIt) {
    Room room = RoomWithToyAt({{3.5, 1.5}, 0.0});
    EXPECT_TRUE(DriveFor(room, 2.0, 100, 0));
    // The toy's edge may not pass the wall, and may stop short of it by less than 11 mm.
    EXPECT_LE(room.toy().position.x + kToyRadius, room.width());
    EXPECT_GT(room.toy().position.x + kToyRadius, room.width() - 0.011);
}

TEST(RoomDriving, AnObstacleStopsTheToy) {
    RoomLayout layout;
    layout.toyStart = {{1.0, 1.5}, 0.0};
    // Replaces the default furniture with one box whose left face, at x = 2.0, stands across the
    // toy's path at y = 1.5.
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
    // Compared exactly, since a toy off its wheels must not creep even by a rounding error.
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
    // When pushed, the ball stays just touching the toy, so the centres are the two radii apart.
    EXPECT_NEAR(room.ball().x - room.toy().position.x, kToyRadius + kBallRadius, 1e-6);
    EXPECT_NEAR(room.ball().y, 1.5, 1e-9);
}

TEST(RoomDriving, ABallWedgedAgainstTheWallBlocksTheToy) {
    // The wall is at x = 4.0, so the ball has at most 0.1 m to give before it jams and has to stop
    // the toy as well.
    Room room = RoomWithToyAt({{3.5, 1.5}, 0.0}, {3.9, 1.5});
    EXPECT_TRUE(DriveFor(room, 2.0, 60, 0));
    EXPECT_LE(room.ball().x + kBallRadius, room.width());
}

TEST(RoomDock, DrivingAwayUndocks) {
    Room room;
    room.PlaceOnDock();
    EXPECT_TRUE(room.isDocked());
    // 0.2 s at half speed is too short a way to leave the dock, while the further second below is
    // enough: starting to move does not undock by itself.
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
    // Each axis is limited separately: x = -5 comes up to one ball radius, y = 99 down to the
    // height less one radius.
    EXPECT_EQ(room.ball(), (Vec2{kBallRadius, room.height() - kBallRadius}));
    // 765 degrees is two full turns and 45, so the heading has to come back as 45.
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

// The bearing is relative to the toy's heading, with positive angles to its left.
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
    // A heading other than 0 catches a mix-up of room angles with bearings from the toy: the ball
    // of AheadLeft lies at 30 + 25 = 55 degrees in the room.
    const double heading = 30.0;
    Room room = RoomWithToyAt({toy, heading},
                              toy + HeadingVector(heading + s.ballBearingDegrees) * s.ballDistance);
    EXPECT_EQ(room.Sees(Receiver::Left), s.left);
    EXPECT_EQ(room.Sees(Receiver::Right), s.right);
}

// The cones overlap straight ahead, where both receivers see the ball; at 25 degrees just the one
// on that side does, and at 60 neither. Range is tried 5 cm to either side of its limit.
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
    // The box spans y 1.4 to 1.6 and so cuts the line of sight at y = 1.5; the second one, from y
    // = 2.0 up, leaves it free.
    layout.obstacles = {{{1.5, 1.4}, {1.6, 1.6}}};
    EXPECT_FALSE(Room(layout).SeesBall());
    layout.obstacles = {{{1.5, 2.0}, {1.6, 2.2}}};
    EXPECT_TRUE(Room(layout).SeesBall());
}

TEST(RoomInfraredBlocked, AToyOffItsWheelsSeesNothing) {
    Room room = RoomWithToyAt({{1.0, 1.5}, 0.0}, {2.0, 1.5});
    // Sight has to work first, or the refusals below would prove nothing about posture.
    ASSERT_TRUE(room.SeesBall());
    room.KnockOver(Posture::OnBack);
    EXPECT_FALSE(room.SeesBall());
    // Set upright before being lifted, so that being held is tested by itself and not on top of
    // lying down.
    room.SetUpright();
    room.PickUp();
    EXPECT_FALSE(room.SeesBall());
    room.PutDown();
    EXPECT_TRUE(room.SeesBall());
}

}  // namespace

namespace furniture {

using namespace sim;

TEST(RoomFurniture, TheDefaultRoomHasItsFurnitureAndALayoutMayClearIt) {
    EXPECT_EQ(Room().obstacles(), DefaultFurniture());
    ASSERT_FALSE(DefaultFurniture().empty());
    RoomLayout bare;
    bare.obstacles.clear();
    EXPECT_TRUE(Room(bare).obstacles().empty());
}

TEST(RoomFurniture, ABallBehindTheSofaIsHiddenFromTheRoomButNotFromAlongTheWall) {
    // The test relies on the first default piece standing near the upper wall; reordering the
    // default furniture would break it.
    const Obstacle& sofa = DefaultFurniture()[0];
    RoomLayout layout;
    // 3.0 is the default room height, so the ball touches the upper wall behind the sofa.
    layout.ball = {sofa.Centre().x, 3.0 - kBallRadius};
    layout.toyStart = {{sofa.Centre().x, sofa.min.y - 0.6}, 90.0};
    EXPECT_FALSE(Room(layout).SeesBall());
    // The gap behind it is too narrow for the toy.
    EXPECT_LT(3.0 - sofa.max.y, 2 * kToyRadius);
    // Now the toy stands left of the sofa, against the same wall and facing along it, so its view
    // runs through the gap.
    layout.toyStart = {{sofa.min.x - kToyRadius - 0.1, 3.0 - kToyRadius}, 0.0};
    EXPECT_TRUE(Room(layout).SeesBall());
}

// One attempt to move the box; moved is the expected return value, and after a refusal centre is
// the old place.
struct Move {
    const char* what;
    Vec2 wanted;
    bool moved;
    Vec2 centre;  // where it stands afterwards
};

void PrintTo(const Move& c, std::ostream* os) {
    *os << c.what;
}

class RoomObstacleMoves : public ::testing::TestWithParam<Move> {};

TEST_P(RoomObstacleMoves, AnObstacleMovesInsideTheRoomButNotOntoTheToyOrTheBall) {
    RoomLayout layout;
    layout.obstacles = {{{1.0, 1.0}, {1.4, 1.2}}};  // 0.4 by 0.2
    layout.toyStart = {{3.0, 1.5}, 0.0};
    layout.ball = {2.0, 2.5};
    Room room(layout);
    const Move& c = GetParam();
    EXPECT_EQ(room.MoveObstacle(0, c.wanted), c.moved);
    EXPECT_NEAR(room.obstacles()[0].Centre().x, c.centre.x, 1e-9);
    EXPECT_NEAR(room.obstacles()[0].Centre().y, c.centre.y, 1e-9);
    // The width must survive both a move and a refusal: limiting the corners one by one, instead
    // of the whole box, would squash it at a wall.
    EXPECT_NEAR(room.obstacles()[0].max.x - room.obstacles()[0].min.x, 0.4, 1e-9);
}

// The box is 0.4 by 0.2, so its centre can come no nearer than 0.2 to a side wall and 0.1 to the
// upper one: {9, 9} ends at {3.8, 2.9} in a room of 4 by 3. JustTouchingTheToy puts the centre
// 0.19 from the toy's edge, which makes the box overlap it by 1 cm. Refused moves leave the centre
// at {1.2, 1.1}.
INSTANTIATE_TEST_SUITE_P(
    Places, RoomObstacleMoves,
    ::testing::Values(Move{"IntoTheOpen", {2.0, 1.0}, true, {2.0, 1.0}},
                      Move{"PastTheLeftWall", {-3.0, 1.0}, true, {0.2, 1.0}},
                      Move{"PastTheTopRightCorner", {9.0, 9.0}, true, {3.8, 2.9}},
                      Move{"OntoTheToy", {3.0, 1.5}, false, {1.2, 1.1}},
                      Move{"JustTouchingTheToy", {3.0 - kToyRadius - 0.19, 1.5}, false, {1.2, 1.1}},
                      Move{"OntoTheBall", {2.0, 2.45}, false, {1.2, 1.1}},
                      Move{"NotANumber", {std::nan(""), 1.0}, false, {1.2, 1.1}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(RoomFurniture, AMoveOfAnObstacleThatIsNotThereIsRefused) {
    Room room;
    // An index equal to the size is the first invalid one.
    EXPECT_FALSE(room.MoveObstacle(room.obstacles().size(), {2.0, 2.0}));
    EXPECT_EQ(room.obstacles(), DefaultFurniture());
}

TEST(RoomFurniture, NeitherTheBallNorTheToyCanBePutInsideFurniture) {
    RoomLayout layout;
    layout.obstacles = {{{1.0, 1.0}, {1.4, 1.4}}};
    layout.toyStart = {{3.0, 1.5}, 0.0};
    layout.ball = {2.0, 2.5};
    Room room(layout);
    room.MoveBall({1.2, 1.2});
    EXPECT_EQ(room.ball(), (Vec2{2.0, 2.5}));
    // The centre is 5 cm clear of the box, but the toy's body would reach into it. The position is
    // refused while the new heading still applies.
    room.PlaceToy({{1.45, 1.2}, 90.0});
    EXPECT_EQ(room.toy().position, (Vec2{3.0, 1.5}));
    EXPECT_NEAR(room.toy().headingDegrees, 90.0, 1e-9);
    room.PickUp();
    // Refusing the place must not leave the toy in the air: it goes back to where it was and
    // stands on its wheels.
    room.PutDown(Pose{{1.2, 0.95}, 0.0});
    EXPECT_EQ(room.toy().position, (Vec2{3.0, 1.5}));
    EXPECT_TRUE(room.isOnWheels());
}

TEST(RoomFurniture, RunningIntoTheBallIsAContactAndDrivingOnIsNot) {
    RoomLayout layout;
    layout.obstacles.clear();
    layout.toyStart = {{1.0, 1.5}, 0.0};
    layout.ball = {1.3, 1.5};
    Room room(layout);
    bool touched = false;
    // Stops at the first frame with a contact, giving up after one second, so that the checks
    // below look at the frames straight after it.
    for (int i = 0; i < 60 && !touched; ++i)
        touched = room.Drive(kFrame, 60, 0).inContact();
    EXPECT_TRUE(touched);
    EXPECT_TRUE(room.Drive(kFrame, 60, 0).pushedBall);
    EXPECT_FALSE(room.Drive(kFrame, -60, 0).inContact());
}

}  // namespace furniture
