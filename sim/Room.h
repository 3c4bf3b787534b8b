#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "sim/Geometry.h"

namespace sim {

// How the toy's body rests: on its wheels, or knocked over onto its side, back or nose.
enum class Posture { Upright, OnSide, OnBack, OnNose };

// One of the toy's two infrared receivers, looking ahead-left and ahead-right.
enum class Receiver { Left, Right };

struct Pose {
    Vec2 position;
    double headingDegrees = 0.0;  // counter-clockwise from the x axis
};

// A piece of furniture: an axis-aligned box the toy cannot drive through and cannot see through.
struct Obstacle {
    Vec2 min;
    Vec2 max;
    Vec2 Centre() const { return (min + max) * 0.5; }
    friend constexpr bool operator==(const Obstacle&, const Obstacle&) = default;
};

// The furniture of every room unless a layout says otherwise: a sofa against the top wall with
// a gap behind it too narrow for the toy, where a ball can hide, and a toy box in the open.
inline const std::vector<Obstacle>& DefaultFurniture() {
    static const std::vector<Obstacle> furniture{{{0.6, 2.45}, {1.5, 2.85}},
                                                 {{2.8, 0.35}, {3.3, 0.8}}};
    return furniture;
}

// The room as it is set up before the toy starts.
struct RoomLayout {
    double width = 4.0;   // metres
    double height = 3.0;  // metres
    std::vector<Obstacle> obstacles = DefaultFurniture();
    Pose toyStart{{1.0, 1.5}, 0.0};
    Vec2 ball{3.2, 2.5};
    Pose dock{{0.35, 0.35}, 90.0};
};

// Differential drive: the signed speed and direction values (-100..100) at full scale.
inline constexpr double kFullSpeedMetresPerSecond = 0.6;
// Positive direction values turn the toy clockwise (to its right).
inline constexpr double kFullTurnDegreesPerSecond = 180.0;

inline constexpr double kToyRadius = 0.09;
inline constexpr double kBallRadius = 0.035;
// The toy counts as docked while its centre is this close to the dock's.
inline constexpr double kDockRadius = 0.15;
// How far Undock sets the toy in front of its dock.
inline constexpr double kUndockDistance = 0.3;

// Each receiver looks this far to its side of the heading and sees a cone this wide on
// either side of its own axis, up to this range.
inline constexpr double kReceiverOffsetDegrees = 18.0;
inline constexpr double kReceiverHalfAngleDegrees = 27.0;
inline constexpr double kInfraredRangeMetres = 2.2;
// A ball right under the toy's nose is below the receivers' view: closer than this (centre to
// centre) neither sees it, so a toy that reaches its ball loses sight of it.
inline constexpr double kInfraredBlindMetres = 0.2;

// The receiver's axis, counter-clockwise from the toy's heading.
inline constexpr double ReceiverAxisDegrees(Receiver receiver) {
    return receiver == Receiver::Left ? kReceiverOffsetDegrees : -kReceiverOffsetDegrees;
}

// What one stretch of driving did.
struct MoveResult {
    bool blocked = false;     // a wall, an obstacle or a wedged ball stopped the toy
    bool pushedBall = false;  // the toy ran into its ball and pushed it along
    double distance = 0.0;    // metres actually travelled
    // The toy's body bumped into something: its motion sensors feel the knock.
    bool inContact() const { return blocked || pushedBall; }
};

// The room with the toy, its ball and its dock: geometry, the toy's pose and body, driving,
// collisions and what the infrared receivers see.
class Room {
  public:
    explicit Room(RoomLayout layout = {});

    // ---- What a window draws
    double width() const { return layout_.width; }
    double height() const { return layout_.height; }
    const std::vector<Obstacle>& obstacles() const { return layout_.obstacles; }
    const Pose& toy() const { return toy_; }
    Vec2 ball() const { return ball_; }
    const Pose& dock() const { return layout_.dock; }
    Posture posture() const { return posture_; }
    bool isHeld() const { return held_; }
    bool isDocked() const { return docked_; }
    // On its wheels and on the floor: it can drive and see.
    bool isOnWheels() const { return posture_ == Posture::Upright && !held_; }

    // ---- Driving
    // Drives for the given seconds with speed and direction values (clamped to -100..100).
    // The toy stops where it would touch a wall or an obstacle; it pushes its ball ahead.
    MoveResult Drive(double seconds, int speed, int direction);

    // ---- Sensing
    bool Sees(Receiver receiver) const;
    bool SeesBall() const { return Sees(Receiver::Left) || Sees(Receiver::Right); }
    double DistanceToBall() const { return Distance(toy_.position, ball_); }

    // ---- The child's hands
    void PickUp();
    // Puts the toy back on the floor, where it was or at the given pose.
    void PutDown(std::optional<Pose> where = std::nullopt);
    void KnockOver(Posture posture);
    void SetUpright();
    void PlaceOnDock();
    void TakeOffDock();
    // Moves the ball (kept inside the room); a place inside furniture is refused.
    void MoveBall(Vec2 position);
    // Sets the toy down upright at the pose (kept inside the room); where furniture stands it
    // keeps its place and takes only the heading.
    void PlaceToy(Pose pose);
    // Moves a piece of furniture to have its centre at the point, kept inside the room; false
    // (and nothing moves) for an index past the furniture or a place on the toy or the ball.
    bool MoveObstacle(std::size_t index, Vec2 centre);

  private:
    bool Collides(Vec2 toyCentre) const;
    bool InFurniture(Vec2 centre, double radius) const;
    bool BallFits(Vec2 ballCentre) const;
    bool LineOfSight(Vec2 from, Vec2 to) const;
    Vec2 KeepInside(Vec2 point, double radius) const;
    void UpdateDocked();

    RoomLayout layout_;
    Pose toy_;
    Vec2 ball_;
    Posture posture_ = Posture::Upright;
    bool held_ = false;
    bool docked_ = false;
};

}  // namespace sim
