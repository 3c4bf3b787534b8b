#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"

namespace {

using engine::Joystick;
using engine::Vector2;

// A joystick of 300×300 units with a 100×100 knob, on a canvas that draws 2/3 pixel per unit
// (1280×720 against 1920×1080), so unit and pixel mix-ups show.
struct JoystickTest : ::testing::Test {
    static constexpr float kScale = 2.0f / 3.0f;
    engine::Engine engine;
    engine::GameObject& canvas = MakeCanvas();
    Joystick* stick = nullptr;
    engine::GameObject* knob = nullptr;

    void SetUp() override { Build(&canvas); }

    engine::GameObject& MakeCanvas() {
        auto& c = engine.CreateObject("Canvas");
        auto& k = c.AddComponent<engine::Canvas>();
        k.referenceResolution = {1920, 1080};
        k.matchWidthOrHeight = 0.5f;
        return c;
    }

    void Build(engine::GameObject* parent) {
        auto& base = engine.CreateObject("Joystick", parent);
        base.rectTransform().sizeDelta = {300, 300};
        base.rectTransform().anchoredPosition = {-210, -90};
        base.AddComponent<engine::Image>();
        stick = &base.AddComponent<Joystick>();
        knob = &engine.CreateObject("Knob", &base);
        knob->AddComponent<engine::Image>();
        stick->knob = knob->weak();
        engine.StepFrames(1);
    }

    Vector2 Centre() const { return stick->gameObject().ScreenCenter(); }
    // A point this many canvas units from the joystick's centre.
    Vector2 At(Vector2 units) const { return Centre() + units * kScale; }

    void Press(Vector2 p) {
        engine.input().PointerDown(p);
        engine.StepFrames(1);
    }
    void MoveTo(Vector2 p) {
        engine.input().PointerMove(p);
        engine.StepFrames(1);
    }
    void Release(Vector2 p) {
        engine.input().PointerUp(p);
        engine.StepFrames(1);
    }
    // Press at the centre and drag to the point.
    void Hold(Vector2 p) {
        Press(Centre());
        MoveTo(p);
    }
};

TEST_F(JoystickTest, AtRestItIsUntouchedWithBothAxesZero) {
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
}

struct AxisCase {
    Vector2 pull;  // canvas units from the centre
    float h, v;
};

TEST_F(JoystickTest, AxesAreTheOffsetOverTheRangeEachHeldWithinOne) {
    const AxisCase cases[] = {
        {{60, 0}, 0.5f, 0.0f},       // half way right
        {{0, -120}, 0.0f, -1.0f},    // full down: up is positive
        {{-30, 90}, -0.25f, 0.75f},  // a diagonal inside the reach
        {{400, 0}, 1.0f, 0.0f},      // past the edge: held at 1
        {{-500, 300}, -1.0f, 1.0f},  // past both edges: each axis held on its own
        {{60, 240}, 0.5f, 1.0f},     // past one edge only: the other keeps its value
    };
    for (const AxisCase& c : cases) {
        Hold(At(c.pull));
        EXPECT_TRUE(stick->IsTouched());
        EXPECT_NEAR(stick->Horizontal(), c.h, 1e-3f) << "pull " << c.pull.x << "," << c.pull.y;
        EXPECT_NEAR(stick->Vertical(), c.v, 1e-3f) << "pull " << c.pull.x << "," << c.pull.y;
        Release(At(c.pull));
    }
}

TEST_F(JoystickTest, AMoveShorterThanTheDragThresholdStillMovesTheAxes) {
    Press(Centre());
    MoveTo(At({9, 0}));  // 6 pixels: no drag for the event system
    EXPECT_NEAR(stick->Horizontal(), 9.0f / 120.0f, 1e-3f);
}

TEST_F(JoystickTest, PressingOffCentreSetsTheAxesAtOnce) {
    Press(At({-60, 60}));
    EXPECT_NEAR(stick->Horizontal(), -0.5f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-3f);
}

TEST_F(JoystickTest, TheKnobFollowsThePointerAndStopsAtTheEdgeOfItsReach) {
    const Vector2 rest = knob->rectTransform().anchoredPosition;
    Hold(At({30, -45}));
    EXPECT_NEAR(knob->ScreenCenter().x, At({30, -45}).x, 0.01f);
    EXPECT_NEAR(knob->ScreenCenter().y, At({30, -45}).y, 0.01f);
    MoveTo(At({300, 0}));
    EXPECT_NEAR(knob->ScreenCenter().x, At({120, 0}).x, 0.01f);
    Release(At({300, 0}));
    EXPECT_EQ(knob->rectTransform().anchoredPosition, rest);
}

TEST_F(JoystickTest, ReleaseAnywhereEndsTheTouchAndZeroesTheAxes) {
    Hold(At({90, 90}));
    Release(At({900, 900}));
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
    MoveTo(At({60, 0}));
    EXPECT_EQ(stick->Horizontal(), 0.0f) << "a move without a press does nothing";
}

TEST_F(JoystickTest, APressOutsideTheBaseIsNotATouch) {
    Press(At({200, 0}));  // the base is 150 units wide each side of its centre
    EXPECT_FALSE(stick->IsTouched());
    MoveTo(At({60, 0}));
    EXPECT_EQ(stick->Horizontal(), 0.0f);
}

TEST_F(JoystickTest, ASecondPressWhileTouchedDoesNotRestartTheTouch) {
    const Vector2 rest = knob->rectTransform().anchoredPosition;
    Hold(At({60, 0}));
    Press(At({-60, 0}));
    EXPECT_TRUE(stick->IsTouched());
    Release(At({-60, 0}));
    EXPECT_EQ(knob->rectTransform().anchoredPosition, rest)
        << "the knob's place at rest is kept from the first press";
}

TEST_F(JoystickTest, LosingFocusEndsTheTouchUntilTheNextPress) {
    Hold(At({60, 60}));
    engine.SetFocus(false);
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    MoveTo(At({90, 0}));
    EXPECT_EQ(stick->Horizontal(), 0.0f) << "the held pointer does not revive it";
    engine.SetFocus(true);
    Release(At({90, 0}));
    Hold(At({-60, 0}));
    EXPECT_NEAR(stick->Horizontal(), -0.5f, 1e-3f);
}

TEST_F(JoystickTest, HidingTheJoystickEndsTheTouch) {
    Hold(At({60, 60}));
    stick->gameObject().SetActive(false);
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_EQ(stick->Vertical(), 0.0f);
}

TEST_F(JoystickTest, HoldingAtTheScreenPointForAxesReadsThemBackExactly) {
    // Values that drive mode turns into speeds and directions by truncation, where a value
    // a rounding step below would give another command.
    const std::vector<std::pair<float, float>> axes = {{0.5f, 1.0f},   {1.0f, 0.0f},
                                                       {-1.0f, -1.0f}, {0.26f, 0.24f},
                                                       {-0.5f, 0.25f}, {0.0f, -0.999f}};
    for (const auto& [h, v] : axes) {
        Hold(stick->ScreenPointFor(h, v));
        EXPECT_EQ(stick->Horizontal(), h) << h << "," << v;
        EXPECT_EQ(stick->Vertical(), v) << h << "," << v;
        Release(stick->ScreenPointFor(h, v));
    }
}

TEST_F(JoystickTest, ScreenPointForHoldsItsArgumentsWithinTheReach) {
    const Vector2 far = stick->ScreenPointFor(5, -5);
    EXPECT_NEAR(far.x, At({120, 0}).x, 0.01f);
    EXPECT_NEAR(far.y, At({0, -120}).y, 0.01f);
}

TEST_F(JoystickTest, RepositionPutsItsCentreAtTheOffsetFromItsAnchorsLowerCorner) {
    stick->anchorOffset = {260, 200};
    stick->SetAnchor(Joystick::Anchor::Right);
    stick->Reposition();
    EXPECT_EQ(stick->anchor(), Joystick::Anchor::Right);
    EXPECT_NEAR(Centre().x, 1280 - 260 * kScale, 0.01f);
    EXPECT_NEAR(Centre().y, 200 * kScale, 0.01f);
    stick->SetAnchor(Joystick::Anchor::Left);
    stick->Reposition();
    EXPECT_NEAR(Centre().x, 260 * kScale, 0.01f);
    EXPECT_NEAR(Centre().y, 200 * kScale, 0.01f);
}

// Notes the joystick's horizontal axis in every Update, ahead of the joystick's own.
class AxisReader : public engine::Component {
  public:
    const Joystick* stick = nullptr;
    std::vector<float> seen;

  protected:
    void Update(float) override {
        if (stick) seen.push_back(stick->Horizontal());
    }
};

struct ReaderFirstJoystickTest : JoystickTest {
    AxisReader* reader = nullptr;
    void SetUp() override {
        reader = &engine.CreateObject("Reader", &canvas).AddComponent<AxisReader>();
        Build(&canvas);
        reader->stick = stick;
    }
};

TEST_F(ReaderFirstJoystickTest, AComponentUpdatedFirstReadsThePointerOfThisFrame) {
    Press(Centre());
    MoveTo(At({9, 0}));  // too short to be a drag
    ASSERT_FALSE(reader->seen.empty());
    EXPECT_NEAR(reader->seen.back(), 9.0f / 120.0f, 1e-3f);
}

// The drive scene mirrors a whole panel for left-handed play; a joystick inside it must
// still land on the chosen side and steer right when pulled right.
struct MirroredJoystickTest : JoystickTest {
    void SetUp() override {
        auto& panel = engine.CreateObject("Panel", &canvas);
        panel.rectTransform().Stretch();
        panel.rectTransform().localScale = {-1, 1, 1};
        Build(&panel);
    }
};

TEST_F(MirroredJoystickTest, RepositionLandsOnTheChosenSideOfTheScreen) {
    stick->SetAnchor(Joystick::Anchor::Left);
    stick->Reposition();
    EXPECT_NEAR(Centre().x, 260 * kScale, 0.01f);
    EXPECT_NEAR(Centre().y, 260 * kScale, 0.01f);
    stick->SetAnchor(Joystick::Anchor::Right);
    stick->Reposition();
    EXPECT_NEAR(Centre().x, 1280 - 260 * kScale, 0.01f);
}

TEST_F(MirroredJoystickTest, PullingRightOnScreenStillReadsRightAndTheKnobFollows) {
    Hold(At({60, 30}));
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.25f, 1e-3f);
    EXPECT_NEAR(knob->ScreenCenter().x, At({60, 30}).x, 0.01f);
    EXPECT_NEAR(knob->ScreenCenter().y, At({60, 30}).y, 0.01f);
}

}  // namespace

namespace {

// A second finger taps a button while the first holds the stick, as a child drives and makes
// the toy act at once.
TEST_F(JoystickTest, AnotherFingerCanTapAButtonWhileTheStickIsHeld) {
    auto& buttonObject = engine.CreateObject("Button", &canvas);
    buttonObject.rectTransform().sizeDelta = {200, 100};
    buttonObject.rectTransform().anchoredPosition = {500, 300};
    buttonObject.AddComponent<engine::Image>();
    auto& button = buttonObject.AddComponent<engine::Button>();
    int clicks = 0;
    (void)button.onClick.Subscribe([&clicks] { ++clicks; });

    Hold(At({60, 90}));
    const float h = stick->Horizontal(), v = stick->Vertical();
    ASSERT_TRUE(stick->IsTouched());
    const int finger = engine.input().FreePointerId();
    EXPECT_EQ(finger, 1) << "the stick's finger is taken";
    const Vector2 tap = buttonObject.ScreenCenter();
    engine.input().PointerDown(tap, finger);
    engine.StepFrames(1);
    EXPECT_TRUE(stick->IsTouched()) << "the other finger's press is not the stick's";
    EXPECT_EQ(stick->Horizontal(), h);
    EXPECT_EQ(stick->Vertical(), v);
    engine.input().PointerUp(tap, finger);
    engine.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(stick->IsTouched()) << "nor its lift";
    EXPECT_EQ(stick->Horizontal(), h);

    Release(At({60, 90}));
    EXPECT_FALSE(stick->IsTouched());
}

// Two fingers on two buttons: each press belongs to its own finger.
TEST_F(JoystickTest, EachFingersPressClicksWhatThatFingerPressed) {
    int clicksA = 0, clicksB = 0;
    const auto makeButton = [&](const char* name, Vector2 at, int& clicks) -> engine::GameObject& {
        auto& o = engine.CreateObject(name, &canvas);
        o.rectTransform().sizeDelta = {200, 100};
        o.rectTransform().anchoredPosition = at;
        o.AddComponent<engine::Image>();
        (void)o.AddComponent<engine::Button>().onClick.Subscribe([&clicks] { ++clicks; });
        return o;
    };
    const Vector2 a = makeButton("A", {500, 300}, clicksA).ScreenCenter();
    const Vector2 b = makeButton("B", {500, -300}, clicksB).ScreenCenter();
    engine.input().PointerDown(a, 0);
    engine.input().PointerDown(b, 1);
    engine.StepFrames(1);
    engine.input().PointerUp(b, 1);
    engine.StepFrames(1);
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0) << "the first finger is still down";
    engine.input().PointerUp(a, 0);
    engine.StepFrames(1);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);
}

}  // namespace
