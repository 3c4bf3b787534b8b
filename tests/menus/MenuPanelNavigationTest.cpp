#include <gtest/gtest.h>

#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "menus/MenuPanelRow.h"
#include "ui/ScrollSnap.h"

namespace menutest {
namespace {

// A panel row of three panels on a plain canvas, its menu shown at once.
struct Navigation : ::testing::Test {
    engine::Engine engine;
    engine::GameObject& canvas = MakeCanvas();
    kelvan::MenuPanelRow row = kelvan::BuildMenuPanelRow(canvas, {0, -40}, 760, 820);

    Navigation() {
        for (int i = 0; i < 3; ++i) {
            auto& panel = engine.CreateObject("Panel" + std::to_string(i), &row.content);
            panel.rectTransform().sizeDelta = {760, 700};
        }
        Group().alpha = 1.0f;
        engine.StepFrames(2);
    }
    engine::GameObject& MakeCanvas() {
        auto& c = engine.CreateObject("Canvas");
        c.AddComponent<engine::Canvas>();
        return c;
    }
    engine::CanvasGroup& Group() {
        return *engine.Find("menu")->GetComponent<engine::CanvasGroup>();
    }
    kelvan::ScrollSnap& Snap() {
        return *engine.Find("ScrollSnap")->GetComponent<kelvan::ScrollSnap>();
    }
    engine::Button& Arrow(const char* name) {
        return *engine.Find(name)->GetComponent<engine::Button>();
    }
    void Press(int direction) {
        engine.input().SidewaysKey(direction);
        engine.StepSeconds(0.5);
    }
    // The index of the one lit dot, -1 when none or several are.
    int LitDot() {
        int lit = -1;
        for (int i = 0; i < 3; ++i) {
            const engine::GameObject* dot = engine.Find("PageDots/PageDot" + std::to_string(i));
            if (!dot) return -1;
            if (dot->GetComponent<engine::Image>()->color.a == 1.0f) {
                if (lit >= 0) return -1;
                lit = i;
            }
        }
        return lit;
    }
};

TEST_F(Navigation, ArrowKeysAndButtonsMoveAPanelAtATimeAndTheDotsAndArrowsFollow) {
    ASSERT_EQ(Snap().PanelCount(), 3);
    EXPECT_EQ(LitDot(), 0);
    EXPECT_FALSE(Arrow("PreviousPanelButton").interactable()) << "no panel before the first";
    EXPECT_TRUE(Arrow("NextPanelButton").interactable());

    Press(1);
    EXPECT_EQ(Snap().CurrentPage(), 1);
    EXPECT_EQ(LitDot(), 1);
    EXPECT_TRUE(Arrow("PreviousPanelButton").interactable());

    Arrow("NextPanelButton").onClick.Raise();
    engine.StepSeconds(0.5);
    EXPECT_EQ(Snap().CurrentPage(), 2);
    EXPECT_EQ(LitDot(), 2);
    EXPECT_FALSE(Arrow("NextPanelButton").interactable()) << "no panel after the last";

    Press(1);
    EXPECT_EQ(Snap().CurrentPage(), 2) << "the last panel stays";
    Press(-1);
    Arrow("PreviousPanelButton").onClick.Raise();
    engine.StepSeconds(0.5);
    EXPECT_EQ(Snap().CurrentPage(), 0);
    EXPECT_EQ(LitDot(), 0);
}

TEST_F(Navigation, KeysDoNothingWhileTheMenuIsHiddenOrLocked) {
    Group().alpha = 0.0f;
    Press(1);
    EXPECT_EQ(Snap().CurrentPage(), 0) << "a hidden menu moved";
    Group().alpha = 1.0f;
    Group().interactable = false;
    Press(1);
    EXPECT_EQ(Snap().CurrentPage(), 0) << "a locked menu moved";
}

}  // namespace
}  // namespace menutest
