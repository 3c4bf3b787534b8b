/*
 * Checks the buttons that act on the simulated toy: what a press does, what each button says and
 * whether it is enabled, and how the buttons are laid out. Press changes a world directly, while
 * ControlButtons works out the buttons afresh from a world and an area. The two large tests are
 * tables whose rows prepare a new world, act on it or read it, and compare. The pairing and
 * intruder buttons matter only to a connected toy in the right state, so they have tests of their
 * own that first bring the toy there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "protocol/Commands.h"
#include "tests/toywindow/ToyWorld.h"
#include "toywindow/ToyControls.h"

namespace toywindowtest {
namespace {

using sim::Posture;
using toywindow::Control;
using toywindow::ControlButton;
using toywindow::ControlButtons;
using toywindow::Press;

// Starts at the origin, so its far corner is (400, 200), which the layout test compares with the
// last button.
constexpr toywindow::Rect kArea{0, 0, 400, 200};

// Returns a reference into the caller's vector, valid only as long as that vector. A missing
// button throws, which fails the test without reading past the end.
const ControlButton& Button(const std::vector<ControlButton>& buttons, Control control) {
    auto found = std::find_if(buttons.begin(), buttons.end(),
                              [&](const ControlButton& b) { return b.control == control; });
    if (found == buttons.end()) throw std::logic_error("no such button");
    return *found;
}

class ToyControls : public ::testing::Test {
  protected:
    // Only the single-scenario tests use this one; the table tests build a new world per row.
    ToyWorld toy;
};

// What a press does, from a given start: the check says what must hold afterwards.
struct PressCase {
    const char* name;
    // Brings the new world to the row's starting state before the press.
    std::function<void(ToyWorld&)> before;
    Control control;
    std::function<bool(const sim::VirtualWorld&)> after;
};

// For rows that start from the world as it is first built.
void Nothing(ToyWorld&) {}

TEST_F(ToyControls, EachPressDoesWhatItsButtonSays) {
    const double batteryStart = sim::Battery::kStartPercent;
    // Several buttons are toggles, so they appear twice, once from each state. Rolling goes round
    // from side to back to nose and to side again, and does nothing while upright. The battery
    // moves to the neighbouring multiple of ten, not by ten: 79.6 goes down to 70 and up to 80. At
    // the ends it is held within 0 and 100, so 4 goes to 0 and 95 to 100.
    const std::vector<PressCase> cases{
        {"pick up", Nothing, Control::PickUp, [](auto& w) { return w.room().isHeld(); }},
        {"put down", [](ToyWorld& t) { t.world.control().PickUp(); }, Control::PickUp,
         [](auto& w) { return !w.room().isHeld() && w.room().isOnWheels(); }},
        {"dock", Nothing, Control::Dock,
         [](auto& w) {
             // Positions are compared exactly: a docked toy sits on the dock's own position, not
             // merely near it.
             return w.room().isDocked() && w.room().toy().position == w.room().dock().position;
         }},
        {"undock", [](ToyWorld& t) { t.world.control().Dock(); }, Control::Dock,
         [](auto& w) {
             // The distance comes out of floating-point arithmetic, so it is compared within 1e-9.
             // The undocked toy must stand clear of the dock by the fixed distance, whatever the
             // direction.
             return !w.room().isDocked() &&
                    std::abs(sim::Distance(w.room().toy().position, w.room().dock().position) -
                             sim::kUndockDistance) < 1e-9;
         }},
        {"knock over", Nothing, Control::KnockOver,
         [](auto& w) { return w.room().posture() == Posture::OnSide; }},
        {"set upright", [](ToyWorld& t) { t.world.control().KnockOver(Posture::OnNose); },
         Control::KnockOver, [](auto& w) { return w.room().posture() == Posture::Upright; }},
        {"roll from side to back",
         [](ToyWorld& t) { t.world.control().KnockOver(Posture::OnSide); }, Control::RollOver,
         [](auto& w) { return w.room().posture() == Posture::OnBack; }},
        {"roll from back to nose",
         [](ToyWorld& t) { t.world.control().KnockOver(Posture::OnBack); }, Control::RollOver,
         [](auto& w) { return w.room().posture() == Posture::OnNose; }},
        {"roll from nose to side",
         [](ToyWorld& t) { t.world.control().KnockOver(Posture::OnNose); }, Control::RollOver,
         [](auto& w) { return w.room().posture() == Posture::OnSide; }},
        {"no rolling over on its wheels", Nothing, Control::RollOver,
         [](auto& w) { return w.room().posture() == Posture::Upright; }},
        {"power off", Nothing, Control::Power, [](auto& w) { return !w.firmware().poweredOn(); }},
        {"power on", [](ToyWorld& t) { t.world.control().PowerOff(); }, Control::Power,
         [](auto& w) { return w.firmware().poweredOn(); }},
        {"bluetooth off", Nothing, Control::Radio, [](auto& w) { return !w.radio().isOn(); }},
        {"bluetooth on", [](ToyWorld& t) { t.world.control().RadioOff(); }, Control::Radio,
         [](auto& w) { return w.radio().isOn(); }},
        {"ball to toy", Nothing, Control::BallToToy,
         [](auto& w) {
             const sim::Pose& toy = w.room().toy();
             // The expected spot is worked out from the toy's own pose: its position plus its
             // heading's direction vector times the distance ahead. The ball must therefore follow
             // where the toy faces.
             const sim::Vec2 ahead = toy.position + sim::HeadingVector(toy.headingDegrees) *
                                                        toywindow::kBallAheadMetres;
             return sim::Distance(w.room().ball(), ahead) < 1e-9;
         }},
        {"battery down from the start", Nothing, Control::BatteryDown,
         [=](auto& w) { return w.firmware().battery().exactPercent() == batteryStart - 10; }},
        {"battery down snaps to the ten below",
         [](ToyWorld& t) { t.world.control().SetBatteryLevel(79.6); }, Control::BatteryDown,
         [](auto& w) { return w.firmware().battery().exactPercent() == 70.0; }},
        {"battery down stops at empty", [](ToyWorld& t) { t.world.control().SetBatteryLevel(4); },
         Control::BatteryDown,
         [](auto& w) { return w.firmware().battery().exactPercent() == 0.0; }},
        {"battery up snaps to the ten above",
         [](ToyWorld& t) { t.world.control().SetBatteryLevel(79.6); }, Control::BatteryUp,
         [](auto& w) { return w.firmware().battery().exactPercent() == 80.0; }},
        {"battery up stops at full", [](ToyWorld& t) { t.world.control().SetBatteryLevel(95); },
         Control::BatteryUp,
         [](auto& w) { return w.firmware().battery().exactPercent() == 100.0; }},
        {"squeak down", Nothing, Control::SqueakDown,
         [](auto& w) {
             // One press is one step from the level of a fresh toy. The rows further down set 5
             // and 0 to show that the steps stop there.
             return w.firmware().squeakLevel() == sim::ToyStore::kFreshSqueakLevel - 1;
         }},
        {"squeak up", Nothing, Control::SqueakUp,
         [](auto& w) {
             return w.firmware().squeakLevel() == sim::ToyStore::kFreshSqueakLevel + 1;
         }},
        {"squeak stays at its top", [](ToyWorld& t) { t.world.control().SetSqueakLevel(5); },
         Control::SqueakUp, [](auto& w) { return w.firmware().squeakLevel() == 5; }},
        {"squeak stays at zero", [](ToyWorld& t) { t.world.control().SetSqueakLevel(0); },
         Control::SqueakDown, [](auto& w) { return w.firmware().squeakLevel() == 0; }},
    };
    for (const PressCase& c : cases) {
        ToyWorld fresh;
        c.before(fresh);
        // The test lets no time pass between the press and the check, so the effect must be there
        // as soon as Press returns.
        Press(c.control, fresh.world);
        EXPECT_TRUE(c.after(fresh.world)) << c.name;
    }
}

TEST_F(ToyControls, PairingButtonLetsTheWaitingPhoneIn) {
    toy.Connect();
    toy.Send(kelvan::Commands::SendAuthenticationRequest(1, "0123456789AB"));
    // Makes sure the request really left the toy waiting; otherwise the check after the press
    // would pass without the button having done anything.
    ASSERT_TRUE(toy.world.firmware().awaitingPairingButton());
    Press(Control::PairingButton, toy.world);
    EXPECT_FALSE(toy.world.firmware().awaitingPairingButton());
    // Waiting also ends if the phone is turned away, so the stored phone is what shows that it was
    // let in.
    EXPECT_EQ(toy.world.store().phones().size(), 1u);
}

TEST_F(ToyControls, IntruderSoundsTheAlarmOfAGuardingToy) {
    // The toy is put on its dock and connected before the command to guard is sent.
    toy.world.control().Dock();
    toy.Connect();
    toy.Send(kelvan::Commands::TriggerGuardMode());
    // The alarm is checked on a toy known to be guarding, so a failure below points at the
    // intruder button and not at the command.
    ASSERT_TRUE(toy.world.firmware().modes().guarding());
    Press(Control::Intruder, toy.world);
    EXPECT_TRUE(toy.world.firmware().modes().alarmSounding());
}

// Labels and enabled states for the world as it stands.
struct LabelCase {
    const char* name;
    std::function<void(ToyWorld&)> before;
    Control control;
    std::string label;
    // Whether a press would have any use now; a disabled button is still listed with its label.
    bool enabled;
};

TEST_F(ToyControls, ButtonsSayWhatTheyWillDoNow) {
    // A label names what the next press will do, not the present state: with the radio on it reads
    // "Bluetooth off". The roll labels follow the order of the press test, so from the nose it is
    // "Onto its side". Buttons with nothing to do are disabled: rolling while upright, lowering an
    // empty battery, raising a full one or a squeak at 5, and pairing or intruder on a
    // switched-off toy. The minus is the character U+2212, not a hyphen, and must match exactly.
    const std::vector<LabelCase> cases{
        {"on the floor", Nothing, Control::PickUp, "Pick up", true},
        {"held", [](ToyWorld& t) { t.world.control().PickUp(); }, Control::PickUp, "Put down",
         true},
        {"off its dock", Nothing, Control::Dock, "Dock", true},
        {"docked", [](ToyWorld& t) { t.world.control().Dock(); }, Control::Dock, "Undock", true},
        {"upright", Nothing, Control::KnockOver, "Knock over", true},
        {"fallen", [](ToyWorld& t) { t.world.control().KnockOver(Posture::OnSide); },
         Control::KnockOver, "Set upright", true},
        {"roll while upright", Nothing, Control::RollOver, "Roll over", false},
        {"roll from its side", [](ToyWorld& t) { t.world.control().KnockOver(Posture::OnSide); },
         Control::RollOver, "Onto its back", true},
        {"roll from its nose", [](ToyWorld& t) { t.world.control().KnockOver(Posture::OnNose); },
         Control::RollOver, "Onto its side", true},
        {"switched on", Nothing, Control::Power, "Power off", true},
        {"switched off", [](ToyWorld& t) { t.world.control().PowerOff(); }, Control::Power,
         "Power on", true},
        {"pairing button of a sleeping toy", [](ToyWorld& t) { t.world.control().PowerOff(); },
         Control::PairingButton, "Pairing button", false},
        {"intruder near a sleeping toy", [](ToyWorld& t) { t.world.control().PowerOff(); },
         Control::Intruder, "Intruder", false},
        {"bluetooth on", Nothing, Control::Radio, "Bluetooth off", true},
        {"bluetooth off", [](ToyWorld& t) { t.world.control().RadioOff(); }, Control::Radio,
         "Bluetooth on", true},
        {"empty battery", [](ToyWorld& t) { t.world.control().SetBatteryLevel(0); },
         Control::BatteryDown, "Battery \u2212", false},
        {"full battery", [](ToyWorld& t) { t.world.control().SetBatteryLevel(100); },
         Control::BatteryUp, "Battery +", false},
        {"squeak at its top", [](ToyWorld& t) { t.world.control().SetSqueakLevel(5); },
         Control::SqueakUp, "Squeak +", false},
    };
    for (const LabelCase& c : cases) {
        ToyWorld fresh;
        c.before(fresh);
        // Copied, not bound to a reference: the vector that ControlButtons returns is gone at the
        // end of this statement.
        const ControlButton button = Button(ControlButtons(fresh.world, kArea), c.control);
        EXPECT_EQ(button.label, c.label) << c.name;
        EXPECT_EQ(button.enabled, c.enabled) << c.name;
    }
}

TEST_F(ToyControls, ButtonsFillTheAreaWithoutOverlapping) {
    const auto buttons = ControlButtons(toy.world, kArea);
    // One button for each of the thirteen controls used in the tests above. A new control changes
    // this count.
    ASSERT_EQ(buttons.size(), 13u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const toywindow::Rect& a = buttons[i].rect;
        EXPECT_GE(a.x, kArea.x);
        EXPECT_GE(a.y, kArea.y);
        // The slack of 0.01 absorbs rounding when the area is divided into float sizes.
        EXPECT_LE(a.x + a.w, kArea.x + kArea.w + 0.01f);
        EXPECT_LE(a.y + a.h, kArea.y + kArea.h + 0.01f);
        // Starting at i + 1 compares each pair once, 78 pairs for 13 buttons.
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const toywindow::Rect& b = buttons[j].rect;
            // Two rectangles are apart if one ends before the other begins on either axis. Shared
            // edges are allowed: a button ending at x = 100 and another starting at 100 do not
            // overlap.
            const bool apart =
                a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << buttons[i].label << " overlaps " << buttons[j].label;
        }
    }
    // The last button must end in the area's far corner, so the grid leaves no gap at the right or
    // the bottom.
    EXPECT_FLOAT_EQ(buttons.back().rect.x + buttons.back().rect.w, kArea.x + kArea.w);
    EXPECT_FLOAT_EQ(buttons.back().rect.y + buttons.back().rect.h, kArea.y + kArea.h);
}

}  // namespace
}  // namespace toywindowtest
