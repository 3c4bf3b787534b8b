#pragma once

#include <string>
#include <vector>

#include "toywindow/Shapes.h"

namespace sim {
class VirtualWorld;
}

namespace toywindow {

// Everything the window's buttons can do to the virtual toy and the air around it.
enum class Control {
    PairingButton,
    PickUp,     // or put down, while held
    Dock,       // or undock, while docked
    KnockOver,  // or set upright, while fallen
    RollOver,   // from one fallen posture to the next
    Intruder,
    Power,      // the toy's power switch
    Radio,      // the phone's Bluetooth switch
    BallToToy,  // the ball in front of the toy
    BatteryDown,
    BatteryUp,
    SqueakDown,
    SqueakUp,
};

// One button as it stands now: what it says, whether it does anything, and where it is.
struct ControlButton {
    Control control;
    std::string label;
    bool enabled = true;
    Rect rect;
};

// The buttons for the world as it is, laid out in rows inside the area.
std::vector<ControlButton> ControlButtons(const sim::VirtualWorld& world, Rect area);

// Does what the button does now; nothing while it is disabled.
void Press(Control control, sim::VirtualWorld& world);

// Battery steps snap to whole tens: 79.6 % goes down to 70 and up to 80.
inline constexpr int kBatteryStepPercent = 10;
// Where the ball-to-toy button puts the ball, ahead of the toy's centre.
inline constexpr double kBallAheadMetres = 0.3;

}  // namespace toywindow
