/*
 * Simulates the toy and the ball on a rectangular floor with box-shaped furniture. The constructor
 * repairs the layout before anything is placed, because the later clamping relies on sane sides
 * and ordered box corners. Drive then moves the toy step by step and pushes the ball, while Sees
 * works from wherever both have ended up. Placing by hand shares the same state, and the docked
 * flag is dropped once the toy is lifted, knocked over or moved away.
 */
#include "sim/Room.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sim {

namespace {

constexpr double kMinimumRoomSide = 0.5;

double SaneSide(double side, double fallback) {
    // NaN, infinity and sides under the minimum all take the fallback, so 0.3 becomes the default
    // side.
    return std::isfinite(side) && side >= kMinimumRoomSide ? side : fallback;
}

bool CircleTouchesBox(Vec2 centre, double radius, const Obstacle& box) {
    // Clamping the centre to the box gives the box's nearest point. A centre inside the box is its
    // own nearest point, at distance 0, and so touches.
    const Vec2 closest{std::clamp(centre.x, box.min.x, box.max.x),
                       std::clamp(centre.y, box.min.y, box.max.y)};
    return Distance(centre, closest) < radius;
}

// Slab test of the segment from a to b against the box.
bool SegmentCrossesBox(Vec2 a, Vec2 b, const Obstacle& box) {
    // enter and leave bound the part of the segment inside the box, as fractions from a (0) to b
    // (1). From (0, 0) to (4, 2) against a box from (1, 0) to (2, 1), x allows 0.25 to 0.5 and y
    // allows 0 to 0.5, so they cross.
    double enter = 0.0;
    double leave = 1.0;
    const double start[2] = {a.x, a.y};
    const double delta[2] = {b.x - a.x, b.y - a.y};
    const double low[2] = {box.min.x, box.min.y};
    const double high[2] = {box.max.x, box.max.y};
    for (int axis = 0; axis < 2; ++axis) {
        // A segment that barely moves along this axis would divide by almost zero; it is either
        // between the two sides all the way or misses.
        if (std::fabs(delta[axis]) < 1e-12) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
            continue;
        }
        double t0 = (low[axis] - start[axis]) / delta[axis];
        double t1 = (high[axis] - start[axis]) / delta[axis];
        // Travel towards smaller coordinates meets the high side first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

Room::Room(RoomLayout layout) : layout_(std::move(layout)) {
    const RoomLayout defaults;
    layout_.width = SaneSide(layout_.width, defaults.width);
    layout_.height = SaneSide(layout_.height, defaults.height);
    for (Obstacle& box : layout_.obstacles) {
        // std::clamp needs its low bound no greater than its high one, so swapped corners are put
        // in order.
        if (box.min.x > box.max.x) std::swap(box.min.x, box.max.x);
        if (box.min.y > box.max.y) std::swap(box.min.y, box.max.y);
    }
    // KeepInside reads the room's sides, so they must be repaired before this.
    layout_.dock.position = KeepInside(layout_.dock.position, kToyRadius);
    toy_ = {KeepInside(layout_.toyStart.position, kToyRadius),
            WrapDegrees(layout_.toyStart.headingDegrees)};
    ball_ = KeepInside(layout_.ball, kBallRadius);
}

MoveResult Room::Drive(double seconds, int speed, int direction) {
    MoveResult result;
    // Written as a negated comparison so that NaN seconds are refused too.
    if (!(seconds > 0.0) || !isOnWheels()) return result;
    const double forward = std::clamp(speed, -100, 100) / 100.0 * kFullSpeedMetresPerSecond;
    // Headings grow counter-clockwise, so the minus makes a positive direction turn the toy
    // clockwise.
    const double turn = -std::clamp(direction, -100, 100) / 100.0 * kFullTurnDegreesPerSecond;

    // Moving along the mean heading of the stretch keeps arcs round at coarse steps.
    const double meanHeading = toy_.headingDegrees + turn * seconds / 2.0;
    const Vec2 step = HeadingVector(meanHeading) * (forward * seconds);
    // The heading changes before any collision check, so a toy that is blocked, or has no forward
    // speed, still turns.
    toy_.headingDegrees = WrapDegrees(toy_.headingDegrees + turn * seconds);
    if (step.Length() == 0.0) return result;

    const Vec2 next = toy_.position + step;
    if (Collides(next)) {
        result.blocked = true;
        return result;
    }
    const double touching = kToyRadius + kBallRadius;
    const Vec2 toBall = ball_ - next;
    const double gap = toBall.Length();
    if (gap < touching) {
        // With the centres almost on top of each other there is no usable direction to the ball,
        // so it goes the way the toy is moving. The step's length cannot be zero here.
        const Vec2 away = gap > 1e-9 ? toBall * (1.0 / gap) : step * (1.0 / step.Length());
        const Vec2 pushed = next + away * touching;
        // A ball jammed against a wall or furniture stops the toy as well; neither of them moves.
        if (!BallFits(pushed)) {
            result.blocked = true;
            return result;
        }
        ball_ = pushed;
        result.pushedBall = true;
    }
    toy_.position = next;
    result.distance = step.Length();
    UpdateDocked();
    return result;
}

bool Room::Sees(Receiver receiver) const {
    if (!isOnWheels()) return false;
    const Vec2 toBall = ball_ - toy_.position;
    const double distance = toBall.Length();
    if (distance > kInfraredRangeMetres || distance < kInfraredBlindMetres) return false;
    const double bearing =
        WrapDegrees(Degrees(std::atan2(toBall.y, toBall.x)) - toy_.headingDegrees);
    // The difference is wrapped again because two wrapped angles can lie on either side of 180: a
    // bearing of 170 against an axis of -170 gives 340, which is really -20.
    if (std::fabs(WrapDegrees(bearing - ReceiverAxisDegrees(receiver))) > kReceiverHalfAngleDegrees)
        return false;
    return LineOfSight(toy_.position, ball_);
}

void Room::PickUp() {
    held_ = true;
    docked_ = false;
}

void Room::PutDown(std::optional<Pose> where) {
    held_ = false;
    posture_ = Posture::Upright;
    if (where) {
        const Vec2 position = KeepInside(where->position, kToyRadius);
        // If the spot is taken by furniture, the toy keeps its old position but still takes the
        // new heading.
        if (!InFurniture(position, kToyRadius)) toy_.position = position;
        toy_.headingDegrees = WrapDegrees(where->headingDegrees);
        UpdateDocked();
    }
}

void Room::KnockOver(Posture posture) {
    posture_ = posture;
    // Upright only changes the posture; any other posture means the toy is out of the hand and off
    // the dock.
    if (posture == Posture::Upright) return;
    held_ = false;
    docked_ = false;
}

void Room::SetUpright() {
    posture_ = Posture::Upright;
}

void Room::PlaceOnDock() {
    toy_ = layout_.dock;
    posture_ = Posture::Upright;
    held_ = false;
    docked_ = true;
}

void Room::TakeOffDock() {
    if (!docked_) return;
    const Vec2 ahead = toy_.position + HeadingVector(toy_.headingDegrees) * kUndockDistance;
    toy_.position = KeepInside(ahead, kToyRadius);
    docked_ = false;
}

void Room::MoveBall(Vec2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    position = KeepInside(position, kBallRadius);
    if (!InFurniture(position, kBallRadius)) ball_ = position;
}

void Room::PlaceToy(Pose pose) {
    if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) ||
        !std::isfinite(pose.headingDegrees))
        return;
    held_ = false;
    posture_ = Posture::Upright;
    const Vec2 position = KeepInside(pose.position, kToyRadius);
    if (!InFurniture(position, kToyRadius)) toy_.position = position;
    toy_.headingDegrees = WrapDegrees(pose.headingDegrees);
    UpdateDocked();
}

bool Room::MoveObstacle(std::size_t index, Vec2 centre) {
    if (index >= layout_.obstacles.size() || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return false;
    const Obstacle& box = layout_.obstacles[index];
    const Vec2 half = (box.max - box.min) * 0.5;
    // A piece wider than the room stays where it is along that side.
    const auto along = [](double want, double halfSide, double side, double now) {
        // The centre may come no closer to a wall than half the piece: a piece 2 m wide in a 5 m
        // room stays between 1 and 4, so a wish for 4.8 gives 4.
        return halfSide * 2.0 > side ? now : std::clamp(want, halfSide, side - halfSide);
    };
    const Vec2 now = box.Centre();
    centre = {along(centre.x, half.x, layout_.width, now.x),
              along(centre.y, half.y, layout_.height, now.y)};
    const Obstacle moved{centre - half, centre + half};
    // The move is refused whole if the piece would land on the toy or the ball; other furniture is
    // not considered, so pieces may overlap.
    if (CircleTouchesBox(toy_.position, kToyRadius, moved) ||
        CircleTouchesBox(ball_, kBallRadius, moved))
        return false;
    layout_.obstacles[index] = moved;
    return true;
}

bool Room::Collides(Vec2 centre) const {
    // The comparisons are strict, so just touching a wall is no collision.
    if (centre.x - kToyRadius < 0.0 || centre.y - kToyRadius < 0.0 ||
        centre.x + kToyRadius > layout_.width || centre.y + kToyRadius > layout_.height)
        return true;
    return InFurniture(centre, kToyRadius);
}

bool Room::InFurniture(Vec2 centre, double radius) const {
    return std::any_of(layout_.obstacles.begin(), layout_.obstacles.end(),
                       [&](const Obstacle& box) { return CircleTouchesBox(centre, radius, box); });
}

bool Room::BallFits(Vec2 centre) const {
    if (centre.x - kBallRadius < 0.0 || centre.y - kBallRadius < 0.0 ||
        centre.x + kBallRadius > layout_.width || centre.y + kBallRadius > layout_.height)
        return false;
    return !InFurniture(centre, kBallRadius);
}

bool Room::LineOfSight(Vec2 from, Vec2 to) const {
    return std::none_of(layout_.obstacles.begin(), layout_.obstacles.end(),
                        [&](const Obstacle& box) { return SegmentCrossesBox(from, to, box); });
}

Vec2 Room::KeepInside(Vec2 point, double radius) const {
    // Clamping would let NaN through, so a coordinate that is not finite becomes the middle of the
    // room on that axis.
    if (!std::isfinite(point.x)) point.x = layout_.width / 2.0;
    if (!std::isfinite(point.y)) point.y = layout_.height / 2.0;
    return {std::clamp(point.x, radius, layout_.width - radius),
            std::clamp(point.y, radius, layout_.height - radius)};
}

void Room::UpdateDocked() {
    // This can only clear the flag; driving back to the dock does not set it again.
    if (docked_ && Distance(toy_.position, layout_.dock.position) > kDockRadius) docked_ = false;
}

}  // namespace sim
