#pragma once

#include "sim/Geometry.h"
#include "toywindow/Shapes.h"

namespace toywindow {

// Maps the room's floor (metres, y up) into an area of the window (pixels, y down): the whole
// room fits, centred, at one scale for both axes.
class RoomMapping {
  public:
    RoomMapping(Rect area, double roomWidth, double roomHeight);

    Point ToWindow(sim::Vec2 metres) const;
    sim::Vec2 ToRoom(Point pixels) const;
    float ToPixels(double metres) const { return static_cast<float>(metres * scale_); }
    // The floor's rectangle in the window.
    const Rect& floor() const { return floor_; }

  private:
    double scale_ = 1.0;  // pixels per metre
    Rect floor_;
};

}  // namespace toywindow
