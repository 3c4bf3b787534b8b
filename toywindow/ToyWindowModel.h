#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/Geometry.h"
#include "sim/Room.h"
#include "toywindow/RoomMapping.h"
#include "toywindow/ToyControls.h"
#include "toywindow/ToyStatus.h"

namespace sim {
class VirtualWorld;
}

namespace toywindow {

// What the toy window shows and what a pointer does in it, without any drawing: the room's
// place in the window, the buttons, hover and press, and dragging the ball, the toy or a piece
// of furniture.
class ToyWindowModel {
  public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 720;
    static constexpr Rect kRoomArea{16, 52, 448, 336};
    static constexpr Rect kStatusArea{16, 398, 448, 128};
    static constexpr Rect kButtonArea{16, 536, 448, 172};
    // A grab this close to the ball or the toy counts, however small they are drawn.
    static constexpr float kGrabSlackPixels = 10.0f;
    static constexpr double kTurnPerNotchDegrees = 15.0;

    enum class Drag { None, Ball, Toy, Obstacle };

    // Everything a frame of the window depends on, so an unchanged one need not be drawn again.
    struct Look {
        ToyStatus status;
        std::vector<std::pair<std::string, bool>> buttons;  // label, enabled
        sim::Vec2 toy;
        double heading = 0.0;
        sim::Vec2 ball;
        std::vector<sim::Obstacle> obstacles;
        bool seesLeft = false;
        bool seesRight = false;
        int toyLook = 0;  // posture, held, power, alarm and the awaited button, as bits
        std::optional<Control> hovered;
        std::optional<Control> pressed;
        friend bool operator==(const Look&, const Look&) = default;
    };

    explicit ToyWindowModel(sim::VirtualWorld& world);

    const sim::VirtualWorld& world() const { return world_; }
    const RoomMapping& mapping() const { return mapping_; }
    std::vector<ControlButton> Buttons() const;
    ToyStatus Status() const;
    Look CurrentLook() const;

    // Pointer in window pixels. A press on a button acts when released over the same button;
    // a press on the ball, the toy on its wheels or a piece of furniture drags it until
    // released (furniture stops short of the toy, the ball and the dock).
    void PointerDown(Point at);
    void PointerMove(Point at);
    void PointerUp(Point at);
    // The pointer went away (the window lost it): nothing is pressed or dragged any more.
    void PointerLeft();
    // The mouse wheel over the toy on its wheels turns it; each notch (positive: away from the
    // user) turns it counter-clockwise by kTurnPerNotchDegrees.
    void Wheel(Point at, float notches);

    std::optional<Control> hovered() const { return hovered_; }
    std::optional<Control> pressed() const { return pressed_; }
    Drag dragging() const { return drag_; }
    // Which piece of furniture is being dragged, while one is.
    std::size_t draggedObstacle() const { return obstacle_; }

  private:
    std::optional<Control> EnabledButtonAt(Point at) const;
    bool OverToy(Point at) const;
    std::optional<std::size_t> ObstacleAt(Point at) const;
    void DragTo(Point at);

    sim::VirtualWorld& world_;
    RoomMapping mapping_;
    std::optional<Control> hovered_;
    std::optional<Control> pressed_;
    Drag drag_ = Drag::None;
    std::size_t obstacle_ = 0;
    sim::Vec2 grabOffset_;  // from the pointer to the dragged thing's centre, in metres
};

}  // namespace toywindow
