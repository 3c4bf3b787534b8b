#include "toywindow/ToyWindowView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "sim/VirtualWorld.h"
#include "toywindow/Palette.h"

namespace toywindow {

namespace {

namespace colour = palette;
using Weight = ToyWindowText::Weight;
using Align = ToyWindowText::Align;

constexpr float kWallThickness = 6.0f;
constexpr float kGridMetres = 0.5f;
constexpr float kStatusLedRadius = 8.0f;
constexpr float kStatusLabelWidth = 72.0f;

Point Along(Point from, float headingDegrees, float distance) {
    // Window y grows downward, so a counter-clockwise heading turns the other way on screen.
    const float a = static_cast<float>(sim::Radians(headingDegrees));
    return {from.x + distance * std::cos(a), from.y - distance * std::sin(a)};
}

Rect Grown(Rect r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

std::string PostureWord(const sim::Room& room) {
    if (room.isHeld()) return "held";
    switch (room.posture()) {
        case sim::Posture::OnSide:
            return "on its side";
        case sim::Posture::OnBack:
            return "on its back";
        case sim::Posture::OnNose:
            return "on its nose";
        case sim::Posture::Upright:
            break;
    }
    return {};
}

}  // namespace

ToyWindowView::ToyWindowView(SDL_Renderer* renderer) : paint_(renderer), text_(renderer) {}

float ToyWindowView::BallRadius(const RoomMapping& mapping) {
    return std::max(kMinBallRadius, mapping.ToPixels(sim::kBallRadius));
}

float ToyWindowView::ToyRadius(const RoomMapping& mapping) {
    return std::max(kMinToyRadius, mapping.ToPixels(sim::kToyRadius));
}

Point ToyWindowView::StatusLedCentre(std::size_t led) {
    const Rect& area = ToyWindowModel::kStatusArea;
    return {area.x + 12 + kStatusLabelWidth + kStatusLedRadius +
                static_cast<float>(led) * (kStatusLedRadius * 2 + 8),
            area.y + area.h - 18};
}

void ToyWindowView::Draw(const ToyWindowModel& model) {
    const ToyStatus status = model.Status();
    paint_.Clear(colour::kBackground);
    DrawHeader(status);
    DrawRoom(model);
    DrawToy(model, status);
    DrawBall(model.mapping(), model.world().room().ball());
    DrawStatus(status);
    DrawButtons(model);
    text_.EndFrame();
}

void ToyWindowView::DrawHeader(const ToyStatus& status) {
    text_.Draw("Virtual toy", 20, Weight::Bold, colour::kText, {16, 8, 220, 36});
    // The battery as a small cell with a tip, filled to its charge, and the percentage.
    const Rect cell{330, 16, 56, 20};
    paint_.FillRoundedRect(cell, 4, colour::kTextDim);
    paint_.FillRoundedRect({cell.x + cell.w, cell.y + 6, 4, 8}, 1.5f, colour::kTextDim);
    paint_.FillRoundedRect(Grown(cell, -2), 3, colour::kBackground);
    const float charge = static_cast<float>(std::clamp(status.batteryPercent, 0, 100)) / 100.0f;
    const Rect inside = Grown(cell, -4);
    if (charge > 0)
        paint_.FillRoundedRect(
            {inside.x, inside.y, inside.w * charge, inside.h}, 2,
            status.batteryPercent <= 20 ? colour::kBatteryLow : colour::kBatteryFull);
    text_.Draw(std::to_string(status.batteryPercent) + " %", 15, Weight::Bold, colour::kText,
               {392, 8, 72, 36}, Align::Right);
}

void ToyWindowView::DrawRoom(const ToyWindowModel& model) {
    const RoomMapping& mapping = model.mapping();
    const sim::Room& room = model.world().room();
    const Rect floor = mapping.floor();
    paint_.FillRoundedRect(Grown(floor, kWallThickness), kWallThickness + 2, colour::kWall);
    paint_.FillRect(floor, colour::kFloor);
    for (float x = kGridMetres; x < room.width(); x += kGridMetres) {
        const Point p = mapping.ToWindow({x, 0});
        paint_.FillRect({p.x, floor.y, 1, floor.h}, colour::kFloorGrid);
    }
    for (float y = kGridMetres; y < room.height(); y += kGridMetres) {
        const Point p = mapping.ToWindow({0, y});
        paint_.FillRect({floor.x, p.y, floor.w, 1}, colour::kFloorGrid);
    }
    // Under the furniture, which hides what lies behind it from the receivers too.
    DrawReceiverCones(model);
    for (const sim::Obstacle& box : room.obstacles()) {
        const Point a = mapping.ToWindow({box.min.x, box.max.y});
        const Point b = mapping.ToWindow({box.max.x, box.min.y});
        const Rect piece{a.x, a.y, b.x - a.x, b.y - a.y};
        paint_.FillRoundedRect(piece, 5, colour::kObstacle);
        paint_.FillRoundedRect(Grown(piece, -4), 3, colour::kObstacleTop);
    }
    DrawDock(mapping, room.dock());
}

std::vector<Point> ToyWindowView::ReceiverCone(const RoomMapping& mapping, const sim::Pose& toy,
                                               sim::Receiver receiver) {
    constexpr int kArcSteps = 12;
    const Point centre = mapping.ToWindow(toy.position);
    const float reach = mapping.ToPixels(sim::kInfraredRangeMetres);
    const double axis = toy.headingDegrees + sim::ReceiverAxisDegrees(receiver);
    std::vector<Point> outline{centre};
    for (int i = 0; i <= kArcSteps; ++i) {
        const double along = axis - sim::kReceiverHalfAngleDegrees +
                             2.0 * sim::kReceiverHalfAngleDegrees * i / kArcSteps;
        outline.push_back(Along(centre, static_cast<float>(along), reach));
    }
    return outline;
}

void ToyWindowView::DrawReceiverCones(const ToyWindowModel& model) {
    const sim::Room& room = model.world().room();
    if (!room.isOnWheels() || !model.world().firmware().poweredOn()) return;
    paint_.ClipTo(model.mapping().floor());
    for (const sim::Receiver receiver : {sim::Receiver::Left, sim::Receiver::Right})
        paint_.FillPolygon(ReceiverCone(model.mapping(), room.toy(), receiver),
                           room.Sees(receiver) ? colour::kConeLit : colour::kConeIdle);
    paint_.ClipTo(std::nullopt);
}

void ToyWindowView::DrawDock(const RoomMapping& mapping, const sim::Pose& dock) {
    const Point centre = mapping.ToWindow(dock.position);
    const float radius = mapping.ToPixels(sim::kDockRadius);
    paint_.FillCircle(centre, radius, colour::kDock);
    paint_.FillCircle(centre, radius - 3, colour::kDockInside);
    // Clear of a docked toy and its alarm ring, so the word stays readable.
    const float labelX = centre.x + std::max(radius, kMinToyRadius + 8) + 6;
    text_.Draw("dock", 11, Weight::Bold, colour::kDock, {labelX, centre.y - 8, 40, 16});
    // The charging wall sits behind a docked toy.
    const float back = dock.headingDegrees + 180.0f;
    const Point wall = Along(centre, back, radius - 1);
    paint_.FillPolygon(
        {Along(wall, back + 90, radius * 0.7f), Along(wall, back - 90, radius * 0.7f),
         Along(Along(wall, back - 90, radius * 0.5f), back, 6),
         Along(Along(wall, back + 90, radius * 0.5f), back, 6)},
        colour::kDock);
}

void ToyWindowView::DrawBall(const RoomMapping& mapping, sim::Vec2 ball) {
    const Point centre = mapping.ToWindow(ball);
    const float radius = BallRadius(mapping);
    paint_.FillCircle({centre.x + 1.5f, centre.y + 2.0f}, radius, colour::kShadow);
    paint_.FillCircle(centre, radius, colour::kBall);
    paint_.FillCircle({centre.x - radius * 0.4f, centre.y - radius * 0.4f}, radius * 0.28f,
                      colour::kBallShine);
}

void ToyWindowView::DrawToy(const ToyWindowModel& model, const ToyStatus& status) {
    const sim::Room& room = model.world().room();
    const sim::Firmware& firmware = model.world().firmware();
    const RoomMapping& mapping = model.mapping();
    const float radius = ToyRadius(mapping);
    const float heading = static_cast<float>(room.toy().headingDegrees);
    Point centre = mapping.ToWindow(room.toy().position);
    // Held up, it floats above its shadow.
    const float lift = room.isHeld() ? 6.0f : 2.0f;
    paint_.FillCircle({centre.x + lift, centre.y + lift * 1.4f}, radius + 1, colour::kShadow);
    if (room.isHeld()) centre.y -= 3;
    if (firmware.modes().alarmSounding()) paint_.FillCircle(centre, radius + 7, colour::kAlarm);

    // Two wheels, one on each side, along its heading.
    for (const float side : {-90.0f, 90.0f}) {
        const Point hub = Along(centre, heading + side, radius + 1);
        const Point front = Along(hub, heading, radius * 0.55f);
        const Point rear = Along(hub, heading, -radius * 0.55f);
        paint_.FillPolygon({Along(front, heading + side, 4), Along(front, heading - side, 4),
                            Along(rear, heading - side, 4), Along(rear, heading + side, 4)},
                           colour::kToyOutline);
    }
    const Point tip = Along(centre, heading, radius + 11);
    const Point base = Along(centre, heading, radius - 2);
    paint_.FillPolygon({tip, Along(base, heading - 90, 8), Along(base, heading + 90, 8)},
                       colour::kHeading);
    paint_.FillCircle(centre, radius + 2, colour::kToyOutline);
    const Rgba body = !firmware.poweredOn()                     ? colour::kToyAsleep
                      : room.posture() != sim::Posture::Upright ? colour::kToyFallen
                                                                : colour::kToyBody;
    paint_.FillCircle(centre, radius, body);
    // The three lights across its face, left to right as the toy sees them.
    const Point face = Along(centre, heading, radius * 0.45f);
    for (std::size_t i = 0; i < kShownLeds; ++i) {
        const float side = (static_cast<float>(i) - 1.0f) * radius * 0.5f;
        paint_.FillCircle(Along(face, heading - 90, side), 3.5f, status.leds[i]);
    }
    if (const std::string word = PostureWord(room); !word.empty())
        text_.Draw(word, 12, Weight::Bold, colour::kText,
                   {centre.x - 60, centre.y - radius - 26, 120, 16}, Align::Centre);
}

void ToyWindowView::DrawStatus(const ToyStatus& status) {
    const Rect& area = ToyWindowModel::kStatusArea;
    paint_.FillRoundedRect(area, 10, colour::kPanel);
    const float left = area.x + 12;
    const float width = area.w - 24;
    text_.Draw(status.state, 15, Weight::Bold, colour::kText, {left, area.y + 6, width, 40},
               Align::Left, ToyWindowText::Wrap::AtBoxWidth);
    const auto row = [&](float y, const std::string& label, const std::string& value) {
        text_.Draw(label, 13, Weight::Regular, colour::kTextDim, {left, y, kStatusLabelWidth, 22});
        text_.Draw(value.empty() ? "nothing" : value, 14, Weight::Regular,
                   value.empty() ? colour::kTextDim : colour::kValue,
                   {left + kStatusLabelWidth, y, width - kStatusLabelWidth, 22});
    };
    row(area.y + 48, "Playing", status.sequence);
    row(area.y + 70, "Sound", status.sound);

    const float lightsY = StatusLedCentre(0).y;
    text_.Draw("Lights", 13, Weight::Regular, colour::kTextDim,
               {left, lightsY - 11, kStatusLabelWidth, 22});
    for (std::size_t i = 0; i < kShownLeds; ++i) {
        paint_.FillCircle(StatusLedCentre(i), kStatusLedRadius + 1.5f, colour::kToyOutline);
        paint_.FillCircle(StatusLedCentre(i), kStatusLedRadius, status.leds[i]);
    }
    const float squeakX = area.x + area.w / 2 + 20;
    text_.Draw("Squeak", 13, Weight::Regular, colour::kTextDim, {squeakX, lightsY - 11, 60, 22});
    for (int pip = 0; pip < sim::Firmware::kMaxSqueakLevel; ++pip)
        paint_.FillRoundedRect({squeakX + 62 + static_cast<float>(pip) * 18, lightsY - 6, 14, 12},
                               3, pip < status.squeakLevel ? colour::kDock : colour::kPip);
}

void ToyWindowView::DrawButtons(const ToyWindowModel& model) {
    const bool awaitingButton = model.world().firmware().awaitingPairingButton();
    for (const ControlButton& button : model.Buttons()) {
        Rgba fill = colour::kButton;
        Rgba ink = colour::kText;
        if (!button.enabled) {
            fill = colour::kButtonDisabled;
            ink = colour::kTextDisabled;
        } else if (model.pressed() == button.control) {
            fill = colour::kButtonPressed;
        } else if (button.control == Control::PairingButton && awaitingButton) {
            // The toy is waiting for exactly this press.
            fill = colour::kDock;
            ink = colour::kTextOnAccent;
        } else if (model.hovered() == button.control) {
            fill = colour::kButtonHover;
        }
        paint_.FillRoundedRect(button.rect, 9, fill);
        text_.Draw(button.label, 14, Weight::Bold, ink, Grown(button.rect, -4), Align::Centre);
    }
}

}  // namespace toywindow
