#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/PointerHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "tests/support/PointerJournal.h"

namespace {

using engine::Vector2;

using testsupport::PointerJournal;

// A pad over the whole screen that journals its pointer events, and a joystick, both on an
// object that outlives scene loads, so that what a load does to a press can be seen.
struct PointerRelease : ::testing::Test {
    engine::Engine engine;
    std::vector<std::string> journal;
    engine::Joystick* stick = nullptr;
    engine::GameObject* knob = nullptr;
    const Vector2 kPadPoint{200, 200};

    PointerRelease() {
        engine.RegisterScene("Other", [](engine::Engine& e) { e.CreateObject("Other"); });
        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine.DontDestroyOnLoad(canvas);
        auto& pad = engine.CreateObject("Pad", &canvas);
        pad.rectTransform().Stretch();
        pad.AddComponent<engine::Image>();
        pad.AddComponent<PointerJournal>(journal);
        auto& base = engine.CreateObject("Joystick", &canvas);
        base.rectTransform().sizeDelta = {300, 300};
        base.rectTransform().anchoredPosition = {300, 0};
        base.AddComponent<engine::Image>();
        stick = &base.AddComponent<engine::Joystick>();
        knob = &engine.CreateObject("Knob", &base);
        knob->AddComponent<engine::Image>();
        stick->knob = knob->weak();
        engine.StepFrames(1);
    }
    Vector2 StickCentre() const { return stick->gameObject().ScreenCenter(); }
};

struct LetGo {
    const char* what;
    std::function<void(engine::Engine&)> act;
};

// Each way a press can end without its release being heard, for a drag of the pad and for a
// held joystick: the pressed control hears the release and the end of its drag, nothing is
// clicked, and the pointer, still moved or lifted later, drags and clicks nothing.
TEST_F(PointerRelease, APressEndsWithoutAClickWhenItsReleaseWillNeverBeHeard) {
    const LetGo cases[] = {
        {"a cancel", [](engine::Engine& e) { e.input().PointerCancel(0); }},
        {"a cancel of every pointer", [](engine::Engine& e) { e.input().CancelPointers(); }},
        {"the loss of focus", [](engine::Engine& e) { e.SetFocus(false); }},
        {"a scene change", [](engine::Engine& e) { e.LoadScene("Other"); }},
    };
    for (const LetGo& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        engine.input().PointerDown(kPadPoint);
        engine.StepFrames(1);
        engine.input().PointerMove(kPadPoint + Vector2{40, 0});
        engine.StepFrames(1);
        ASSERT_TRUE(engine.input().GetPointer());
        c.act(engine);
        engine.StepFrames(1);
        EXPECT_FALSE(engine.input().GetPointer());
        EXPECT_EQ(journal, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));

        journal.clear();
        engine.input().PointerMove(kPadPoint + Vector2{80, 0});
        engine.StepFrames(1);
        engine.input().PointerUp(kPadPoint);
        engine.StepFrames(1);
        EXPECT_TRUE(journal.empty()) << "the rest of the old press drags and clicks nothing";
        EXPECT_FALSE(engine.input().GetPointerUp()) << "and is no release of its own";
        engine.SetFocus(true);

        engine.input().PointerDown(StickCentre());
        engine.StepFrames(1);
        engine.input().PointerMove(StickCentre() + Vector2{0, 60});
        engine.StepFrames(1);
        ASSERT_TRUE(stick->IsTouched());
        ASSERT_GT(stick->Vertical(), 0.3f);
        c.act(engine);
        engine.StepFrames(1);
        EXPECT_FALSE(stick->IsTouched());
        EXPECT_EQ(stick->Vertical(), 0.0f);
        EXPECT_EQ(knob->rectTransform().anchoredPosition, Vector2{}) << "the knob is back home";
        engine.input().PointerMove(StickCentre() + Vector2{60, 0});
        engine.StepFrames(1);
        EXPECT_EQ(stick->Horizontal(), 0.0f) << "a move of the old press steers nothing";
        EXPECT_EQ(knob->rectTransform().anchoredPosition, Vector2{});
        engine.input().PointerUp(StickCentre());
        engine.StepFrames(1);
        engine.SetFocus(true);
    }
}

TEST_F(PointerRelease, APressQueuedBeforeTheLossOfFocusEndsToo) {
    engine.input().PointerDown(kPadPoint);
    engine.SetFocus(false);
    engine.StepFrames(1);
    EXPECT_FALSE(engine.input().GetPointer());
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "up"}));
}

TEST_F(PointerRelease, EveryFingerLetsGoWhenTheFocusIsLost) {
    engine.input().PointerDown(kPadPoint, 0);
    engine.input().PointerDown(StickCentre(), 1);
    engine.StepFrames(1);
    ASSERT_TRUE(stick->IsTouched());
    engine.SetFocus(false);
    engine.StepFrames(1);
    EXPECT_FALSE(engine.input().IsPointerHeld(0));
    EXPECT_FALSE(engine.input().IsPointerHeld(1));
    EXPECT_FALSE(stick->IsTouched());
}

}  // namespace
