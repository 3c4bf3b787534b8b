/*
 * Checks where the controls of the drive screen end up, in real screen pixels, on three display
 * sizes and in both hand layouts. The fixture sets the display size, connects the toy and opens
 * the screen; the tests then turn objects into pixel boxes and compare those. Clicking the hand
 * switch changes the layout, so the order of clicks decides which layout a check sees. Small
 * tolerances keep rounding from failing a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DriveFixture.h"

namespace drivetest {
namespace {

struct ScreenSize {
    int width;
    int height;
};

// GoogleTest finds this function by the type's namespace and uses it to print the parameter, so a
// failure reads 1280x720 instead of raw bytes.
void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

// An axis-aligned box in screen pixels.
struct Box {
    // Screen y grows upwards here, so `bottom` is the smaller value.
    float left, bottom, right, top;
    float CenterX() const { return (left + right) / 2; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << "," << b.bottom << " to " << b.right << "," << b.top << ")";
}

Box ScreenBox(const engine::GameObject& object) {
    const engine::Vector2 size = object.RectSize();
    const engine::Vector2 pivot = object.rectTransform().pivot;
    const engine::Affine2D toScreen = object.LocalToScreen();
    // The rectangle in local units, measured from the pivot: a size of 100 by 40 with the pivot at
    // (0.5, 0.5) spans -50..50 and -20..20.
    const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    const float x1 = x0 + size.x, y1 = y0 + size.y;
    // Starts inside out, so the first corner replaces all four sides.
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    // All four corners are needed: after a mirroring or a rotation, the local lower left corner
    // need not be the lower left one on screen.
    for (const engine::Vector2 corner : {engine::Vector2{x0, y0}, engine::Vector2{x1, y0},
                                         engine::Vector2{x0, y1}, engine::Vector2{x1, y1}}) {
        const engine::Vector2 p = toScreen.Apply(corner);
        box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x),
               std::max(box.top, p.y)};
    }
    return box;
}

bool Overlap(const Box& a, const Box& b) {
    // Half a pixel of rounding is not an overlap.
    constexpr float kSlack = 0.5f;
    // Boxes overlap when they intersect on both axes by more than the slack. If `a` ends at 100
    // and `b` starts at 99.6, then 99.6 < 99.5 fails and they count as apart; a start at 99.4
    // would be an overlap.
    return a.left < b.right - kSlack && b.left < a.right - kSlack && a.bottom < b.top - kSlack &&
           b.bottom < a.top - kSlack;
}

// What a person sees and presses on the drive screen, the panel and the stick included.
const char* const kControls[] = {
    "OnBackButtonClicked",
    "OnHelpButtonClicked",
    "OnDisconnectBLEButtonClicked",
    "OnDefaultButtonClicked",
    "OnRecordButtonClicked",
    "OnImpressionsButtonClicked",
    "moonriseLogo",
    "expressionsWindow",
    "turboButton",
    "TurboLabel",
    "leftHandUnselected",
    "rightHandSelected",
    "joystickBase_NormalMode",
};

// The drive screen on a display of the given size, in either hand layout, after the slide-in.
struct ControlPlacement : DriveFixture, ::testing::WithParamInterface<ScreenSize> {
    ControlPlacement() {
        // The size has to be set before the drive screen is entered, so that the screen is opened
        // at the size under test.
        engine.screen().width = GetParam().width;
        engine.screen().height = GetParam().height;
        ConnectToy();
        EnterAndUnlock();
    }
    engine::GameObject& Object(const std::string& name) {
        // Takes the first match, so the name must exist: an empty result has no front element.
        return *engine.FindAll(name, true).front();
    }

    void ExpectEveryControlOnScreenAndApart(const std::string& layout) {
        const float width = static_cast<float>(engine.screen().width);
        const float height = static_cast<float>(engine.screen().height);
        std::vector<std::pair<std::string, Box>> boxes;
        for (const char* name : kControls) {
            engine::GameObject& object = Object(name);
            // A hidden control ends this helper at once, before the overlap check. The calling
            // test itself goes on, because a fatal assertion returns from the current function
            // alone.
            ASSERT_TRUE(object.activeInHierarchy()) << layout << ": " << name << " is hidden";
            const Box box = ScreenBox(object);
            // Half a pixel beyond an edge is accepted, so on a 1280 wide screen a box may reach
            // from -0.5 to 1280.5.
            EXPECT_TRUE(box.left >= -0.5f && box.bottom >= -0.5f && box.right <= width + 0.5f &&
                        box.top <= height + 0.5f)
                << layout << ": " << name << " reaches off screen at " << box;
            boxes.emplace_back(name, box);
        }
        // Starting `j` after `i` compares each pair once and no box with itself: 78 pairs for the
        // 13 controls.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(boxes[i].second, boxes[j].second))
                    << layout << ": " << boxes[i].first << " " << boxes[i].second << " overlaps "
                    << boxes[j].first << " " << boxes[j].second;
    }

    void ExpectTurboLabelCentredUnderItsButton(const std::string& layout) {
        const Box button = ScreenBox(Object("turboButton"));
        const Box label = ScreenBox(Object("TurboLabel"));
        EXPECT_NEAR(label.CenterX(), button.CenterX(), 0.5f)
            << layout << ": label " << label << ", button " << button;
        EXPECT_LE(label.top, button.bottom + 0.5f) << layout << ": the label covers the button";
        // Limits the gap to a tenth of the button's height. For a button from 200 to 300, the
        // label's top has to lie between 190 and 200.5.
        EXPECT_GE(label.top, button.bottom - 0.1f * (button.top - button.bottom))
            << layout << ": the label hangs far below the button";
    }
};

TEST_P(ControlPlacement, EveryControlStaysOnScreenAndClearOfTheOthersInBothLayouts) {
    ExpectEveryControlOnScreenAndApart("right hand");
    ASSERT_TRUE(ui.Click("rightHandSelected"));
    // Makes sure the click really changed the layout; otherwise the second check would repeat the
    // first one.
    ASSERT_FALSE(drive->isRightHandSelected);
    ExpectEveryControlOnScreenAndApart("left hand");
}

TEST_P(ControlPlacement, TheTurboLabelHangsCentredUnderTheTurboButtonInBothLayouts) {
    ExpectTurboLabelCentredUnderItsButton("right hand");
    ASSERT_TRUE(ui.Click("rightHandSelected"));
    ExpectTurboLabelCentredUnderItsButton("left hand");
    // The same object switches back. The third check shows that the label returns to its place and
    // does not drift with each change.
    ASSERT_TRUE(ui.Click("rightHandSelected"));
    ExpectTurboLabelCentredUnderItsButton("right hand again");
}

TEST_P(ControlPlacement, TheLogoMirrorsAboutTheMiddleOfTheScreen) {
    const float middle = engine.screen().width / 2.0f;
    const Box right = ScreenBox(Object("moonriseLogo"));
    ASSERT_TRUE(ui.Click("rightHandSelected"));
    const Box left = ScreenBox(Object("moonriseLogo"));
    // Equal distances on opposite sides of the middle: on a 1280 wide screen, a centre at 900 in
    // one layout calls for 380 in the other, 260 from 640 both times.
    EXPECT_NEAR(left.CenterX() - middle, middle - right.CenterX(), 0.5f)
        << "right-hand " << right << ", left-hand " << left;
    EXPECT_NEAR(left.top, right.top, 0.5f);
}

// The logo belongs over the empty middle between the sequence panel and the stick, which
// keep their places from the centre and from the screen's edge: it must follow that middle as
// the screen widens, in either hand's layout.
TEST_P(ControlPlacement, TheLogoSitsOverTheMiddleOfTheGapBetweenThePanelAndTheStick) {
    // The names serve the messages; the click at the end of the pass makes the second one true.
    // The screen opens in the right-hand layout, so the order here matters.
    for (const char* layout : {"right hand", "left hand"}) {
        const Box panel = ScreenBox(Object("expressionsWindow"));
        const Box stick = ScreenBox(Object("joystick"));
        const Box logo = ScreenBox(Object("moonriseLogo"));
        // Panel and stick change sides with the layout, so the gap is taken between the edges that
        // face each other. A panel ending at 500 and a stick starting at 900 give a middle of 700.
        const bool panelLeft = panel.CenterX() < stick.CenterX();
        const float gapMiddle =
            panelLeft ? (panel.right + stick.left) / 2 : (stick.right + panel.left) / 2;
        EXPECT_NEAR(logo.CenterX(), gapMiddle, 1.0f)
            << layout << ": logo " << logo << ", panel " << panel << ", stick " << stick;
        ASSERT_TRUE(ui.Click("rightHandSelected"));
    }
}

// While an expression plays, its badge belongs under the logo over the free middle, clear of
// every control and reading the right way round in either hand's layout.
TEST_P(ControlPlacement, TheActingBadgeSitsUnderTheLogoClearOfEveryControl) {
    for (const char* layout : {"right hand", "left hand"}) {
        ASSERT_TRUE(ui.Click("BuddyControl_Seq_Happy")) << layout;
        engine::GameObject& badge = Object("actingBadge");
        ASSERT_TRUE(badge.activeInHierarchy()) << layout;
        const Box box = ScreenBox(badge);
        const Box logo = ScreenBox(Object("moonriseLogo"));
        EXPECT_NEAR(box.CenterX(), logo.CenterX(), 1.0f) << layout << ": badge " << box;
        // ScreenBox sorts its corners and so cannot reveal a flip. Here the local x axis is
        // followed instead: one unit to the right must also lead to the right on screen.
        EXPECT_GT(badge.LocalToScreen().Apply({1, 0}).x, badge.LocalToScreen().Apply({0, 0}).x)
            << layout << ": drawn mirrored";
        // The logo is in the list as well, so the badge must keep clear of it and not just share
        // its centre.
        for (const char* name : kControls)
            EXPECT_FALSE(Overlap(box, ScreenBox(Object(name))))
                << layout << ": the badge " << box << " covers " << name << " "
                << ScreenBox(Object(name));
        // The expression ends with the toy's report or its timeout; the buttons are back 1 s on.
        engine.StepSeconds(20);
        // The badge must be gone before the hand switch is clicked, so the second pass starts with
        // no expression playing.
        ASSERT_FALSE(badge.activeInHierarchy()) << layout;
        ASSERT_TRUE(ui.Click("rightHandSelected"));
    }
}

// A desktop window, a wide phone held sideways and a tablet.
INSTANTIATE_TEST_SUITE_P(Screens, ControlPlacement,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{2436, 1125},
                                           ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             // GoogleTest allows letters, digits and underscores in these names
                             // and wants them unique; the size, such as 1024x768, meets both
                             // rules.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace drivetest
