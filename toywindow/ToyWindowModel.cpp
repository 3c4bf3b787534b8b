#include "toywindow/ToyWindowModel.h"

#include <algorithm>
#include <cmath>

#include "sim/VirtualWorld.h"

namespace toywindow {

namespace {

bool Near(Point a, Point b, float radius) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

ToyWindowModel::ToyWindowModel(sim::VirtualWorld& world)
    : world_(world), mapping_(kRoomArea, world.room().width(), world.room().height()) {}

std::vector<ControlButton> ToyWindowModel::Buttons() const {
    return ControlButtons(world_, kButtonArea);
}

ToyStatus ToyWindowModel::Status() const {
    return DescribeToy(world_);
}

ToyWindowModel::Look ToyWindowModel::CurrentLook() const {
    const sim::Room& room = world_.room();
    const sim::Firmware& firmware = world_.firmware();
    Look look;
    look.status = Status();
    for (const ControlButton& button : Buttons())
        look.buttons.emplace_back(button.label, button.enabled);
    look.toy = room.toy().position;
    look.heading = room.toy().headingDegrees;
    look.ball = room.ball();
    look.obstacles = room.obstacles();
    look.seesLeft = room.Sees(sim::Receiver::Left);
    look.seesRight = room.Sees(sim::Receiver::Right);
    look.toyLook = static_cast<int>(room.posture()) | (room.isHeld() ? 0x10 : 0) |
                   (firmware.poweredOn() ? 0x20 : 0) |
                   (firmware.modes().alarmSounding() ? 0x40 : 0) |
                   (firmware.awaitingPairingButton() ? 0x80 : 0);
    look.hovered = hovered_;
    look.pressed = pressed_;
    return look;
}

std::optional<Control> ToyWindowModel::EnabledButtonAt(Point at) const {
    for (const ControlButton& button : Buttons())
        if (button.enabled && button.rect.Contains(at)) return button.control;
    return std::nullopt;
}

void ToyWindowModel::PointerDown(Point at) {
    PointerLeft();
    const sim::Room& room = world_.room();
    const auto grab = [&](sim::Vec2 centre, double radius) {
        return Near(at, mapping_.ToWindow(centre), mapping_.ToPixels(radius) + kGrabSlackPixels);
    };
    // The ball first: it is the smaller target and may sit right against the toy.
    if (grab(room.ball(), sim::kBallRadius)) {
        drag_ = Drag::Ball;
        grabOffset_ = room.ball() - mapping_.ToRoom(at);
    } else if (OverToy(at)) {
        drag_ = Drag::Toy;
        grabOffset_ = room.toy().position - mapping_.ToRoom(at);
    } else if (const auto piece = ObstacleAt(at)) {
        drag_ = Drag::Obstacle;
        obstacle_ = *piece;
        grabOffset_ = room.obstacles()[*piece].Centre() - mapping_.ToRoom(at);
    } else {
        pressed_ = EnabledButtonAt(at);
    }
    hovered_ = pressed_;
}

void ToyWindowModel::PointerMove(Point at) {
    if (drag_ != Drag::None) {
        DragTo(at);
        return;
    }
    hovered_ = EnabledButtonAt(at);
}

void ToyWindowModel::PointerUp(Point at) {
    if (drag_ != Drag::None) {
        DragTo(at);
        drag_ = Drag::None;
    } else if (pressed_ && EnabledButtonAt(at) == pressed_) {
        Press(*pressed_, world_);
    }
    pressed_.reset();
    hovered_ = EnabledButtonAt(at);
}

bool ToyWindowModel::OverToy(Point at) const {
    const sim::Room& room = world_.room();
    return room.isOnWheels() && Near(at, mapping_.ToWindow(room.toy().position),
                                     mapping_.ToPixels(sim::kToyRadius) + kGrabSlackPixels);
}

std::optional<std::size_t> ToyWindowModel::ObstacleAt(Point at) const {
    const sim::Vec2 p = mapping_.ToRoom(at);
    const auto& obstacles = world_.room().obstacles();
    // The last drawn lies on top.
    for (std::size_t i = obstacles.size(); i-- > 0;) {
        const sim::Obstacle& box = obstacles[i];
        if (p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y) return i;
    }
    return std::nullopt;
}

void ToyWindowModel::Wheel(Point at, float notches) {
    if (!std::isfinite(notches) || notches == 0.0f || !OverToy(at)) return;
    const sim::Pose& toy = world_.room().toy();
    world_.control().PlaceToy({toy.position, toy.headingDegrees + notches * kTurnPerNotchDegrees});
}

void ToyWindowModel::PointerLeft() {
    drag_ = Drag::None;
    pressed_.reset();
    hovered_.reset();
}

void ToyWindowModel::DragTo(Point at) {
    const sim::Vec2 target = mapping_.ToRoom(at) + grabOffset_;
    if (drag_ == Drag::Ball) {
        world_.control().MoveBall(target);
    } else if (drag_ == Drag::Obstacle) {
        // Refused where it would stand on the toy or the ball: it waits at its last place.
        world_.control().MoveObstacle(obstacle_, target);
    } else if (world_.room().isOnWheels()) {
        world_.control().PlaceToy({target, world_.room().toy().headingDegrees});
    } else {
        // It was picked up or knocked over while being dragged.
        drag_ = Drag::None;
    }
}

}  // namespace toywindow
