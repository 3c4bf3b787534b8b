#include "toywindow/ToyControls.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "sim/VirtualWorld.h"

namespace toywindow {

namespace {

// The rows of buttons, top to bottom.
const std::vector<std::vector<Control>>& Rows() {
    static const std::vector<std::vector<Control>> rows{
        {Control::PairingButton, Control::PickUp, Control::Dock},
        {Control::KnockOver, Control::RollOver, Control::Intruder},
        {Control::Power, Control::Radio, Control::BallToToy},
        {Control::BatteryDown, Control::BatteryUp, Control::SqueakDown, Control::SqueakUp},
    };
    return rows;
}

constexpr float kGap = 8.0f;

bool Fallen(const sim::VirtualWorld& world) {
    return world.room().posture() != sim::Posture::Upright;
}

sim::Posture NextPosture(sim::Posture posture) {
    switch (posture) {
        case sim::Posture::OnSide:
            return sim::Posture::OnBack;
        case sim::Posture::OnBack:
            return sim::Posture::OnNose;
        default:
            return sim::Posture::OnSide;
    }
}

std::string Label(Control control, const sim::VirtualWorld& world) {
    const sim::Room& room = world.room();
    const sim::Firmware& toy = world.firmware();
    switch (control) {
        case Control::PairingButton:
            return "Pairing button";
        case Control::PickUp:
            return room.isHeld() ? "Put down" : "Pick up";
        case Control::Dock:
            return room.isDocked() ? "Undock" : "Dock";
        case Control::KnockOver:
            return Fallen(world) ? "Set upright" : "Knock over";
        case Control::RollOver:
            if (!Fallen(world)) return "Roll over";
            switch (NextPosture(room.posture())) {
                case sim::Posture::OnBack:
                    return "Onto its back";
                case sim::Posture::OnNose:
                    return "Onto its nose";
                default:
                    return "Onto its side";
            }
        case Control::Intruder:
            return "Intruder";
        case Control::Power:
            return toy.poweredOn() ? "Power off" : "Power on";
        case Control::Radio:
            return world.radio().isOn() ? "Bluetooth off" : "Bluetooth on";
        case Control::BallToToy:
            return "Ball to toy";
        case Control::BatteryDown:
            return "Battery \u2212";
        case Control::BatteryUp:
            return "Battery +";
        case Control::SqueakDown:
            return "Squeak \u2212";
        case Control::SqueakUp:
            return "Squeak +";
    }
    return {};
}

bool Enabled(Control control, const sim::VirtualWorld& world) {
    const sim::Firmware& toy = world.firmware();
    switch (control) {
        case Control::PairingButton:
        case Control::Intruder:
            return toy.poweredOn();
        case Control::RollOver:
            return Fallen(world);
        case Control::BatteryDown:
            return toy.battery().exactPercent() > 0.0;
        case Control::BatteryUp:
            return toy.battery().exactPercent() < 100.0;
        case Control::SqueakDown:
            return toy.squeakLevel() > 0;
        case Control::SqueakUp:
            return toy.squeakLevel() < sim::Firmware::kMaxSqueakLevel;
        default:
            return true;
    }
}

double BatteryStep(double percent, int direction) {
    const double tens = percent / kBatteryStepPercent;
    const double snapped = direction < 0 ? std::ceil(tens) - 1.0 : std::floor(tens) + 1.0;
    return std::clamp(snapped * kBatteryStepPercent, 0.0, 100.0);
}

}  // namespace

std::vector<ControlButton> ControlButtons(const sim::VirtualWorld& world, Rect area) {
    std::vector<ControlButton> buttons;
    const auto& rows = Rows();
    const float rowHeight =
        (area.h - kGap * static_cast<float>(rows.size() - 1)) / static_cast<float>(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const float width =
            (area.w - kGap * static_cast<float>(row.size() - 1)) / static_cast<float>(row.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            const Rect rect{area.x + static_cast<float>(c) * (width + kGap),
                            area.y + static_cast<float>(r) * (rowHeight + kGap), width, rowHeight};
            buttons.push_back({row[c], Label(row[c], world), Enabled(row[c], world), rect});
        }
    }
    return buttons;
}

void Press(Control control, sim::VirtualWorld& world) {
    if (!Enabled(control, world)) return;
    sim::ToyControl toy = world.control();
    const sim::Room& room = world.room();
    const sim::Firmware& firmware = world.firmware();
    switch (control) {
        case Control::PairingButton:
            toy.PressPairingButton();
            return;
        case Control::PickUp:
            if (room.isHeld())
                toy.PutDown();
            else
                toy.PickUp();
            return;
        case Control::Dock:
            if (room.isDocked())
                toy.Undock();
            else
                toy.Dock();
            return;
        case Control::KnockOver:
            if (Fallen(world))
                toy.SetUpright();
            else
                toy.KnockOver(sim::Posture::OnSide);
            return;
        case Control::RollOver:
            toy.KnockOver(NextPosture(room.posture()));
            return;
        case Control::Intruder:
            toy.TriggerIntruder();
            return;
        case Control::Power:
            if (firmware.poweredOn())
                toy.PowerOff();
            else
                toy.PowerOn();
            return;
        case Control::Radio:
            if (world.radio().isOn())
                toy.RadioOff();
            else
                toy.RadioOn();
            return;
        case Control::BallToToy: {
            const sim::Pose& pose = room.toy();
            toy.MoveBall(pose.position +
                         sim::HeadingVector(pose.headingDegrees) * kBallAheadMetres);
            return;
        }
        case Control::BatteryDown:
            toy.SetBatteryLevel(BatteryStep(firmware.battery().exactPercent(), -1));
            return;
        case Control::BatteryUp:
            toy.SetBatteryLevel(BatteryStep(firmware.battery().exactPercent(), +1));
            return;
        case Control::SqueakDown:
            toy.SetSqueakLevel(static_cast<std::uint8_t>(firmware.squeakLevel() - 1));
            return;
        case Control::SqueakUp:
            toy.SetSqueakLevel(static_cast<std::uint8_t>(firmware.squeakLevel() + 1));
            return;
    }
}

}  // namespace toywindow
