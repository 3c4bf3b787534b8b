#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/ScrollSnap.h"

namespace uitest {
namespace {

using engine::Vector2;
using kelvan::ScrollSnap;

// A menu 800 units wide, centred on the screen, with five panels of 600×300.
struct SnapMenu : UiFixture {
    static constexpr float kView = 800.0f;
    ScrollSnap* snap = nullptr;
    engine::GameObject* row = nullptr;
    std::vector<engine::GameObject*> panels;
    std::vector<int> changes;
    std::vector<int> clicks = std::vector<int>(5, 0);

    void SetUp() override { Build(); }

    void Build() {
        panels.clear();
        changes.clear();
        clicks.assign(5, 0);
        auto& menu = Make("Menu");
        menu.rectTransform().sizeDelta = {kView, 400};
        menu.AddComponent<engine::Image>();
        snap = &menu.AddComponent<ScrollSnap>();
        row = &Make("Row", &menu);
        for (int i = 0; i < 5; ++i) {
            auto& p = Make("Panel" + std::to_string(i), row);
            p.rectTransform().sizeDelta = {600, 300};
            p.AddComponent<engine::Image>();
            (void)p.AddComponent<engine::Button>().onClick.Subscribe([this, i] { ++clicks[i]; });
            panels.push_back(&p);
        }
        (void)snap->onPanelChanged.Subscribe([this](int page) { changes.push_back(page); });
    }

    float RowX() const { return row->rectTransform().anchoredPosition.x; }
    // How far the panel's centre is from the menu's centre, on screen.
    float OffCentre(int panel) const {
        return panels[panel]->ScreenCenter().x - snap->gameObject().ScreenCenter().x;
    }
    void Settle() { Seconds(snap->snapDuration + 0.05); }
};

TEST_F(SnapMenu, LaysThePanelsOutSideBySideAndOpensOnTheStartingPanel) {
    snap->startingScreen = 3;
    // Stretched over the row's height: 600×300 inside a row as tall as the menu.
    auto& tall = panels[1]->rectTransform();
    tall.anchorMin = {0.5f, 0.0f};
    tall.anchorMax = {0.5f, 1.0f};
    tall.sizeDelta = {600, -100};
    // Stretched sideways: it fills its slot, as wide as the menu, less 200.
    auto& wide = panels[2]->rectTransform();
    wide.anchorMin = {0.0f, 0.5f};
    wide.anchorMax = {1.0f, 0.5f};
    wide.sizeDelta = {-200, 300};
    Frames(1);
    EXPECT_EQ(snap->PanelCount(), 5);
    EXPECT_EQ(snap->CurrentPage(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(OffCentre(i), (i - 3) * kView, 0.01f) << "panel " << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panels[i]->RectSize(), (Vector2{600, 300})) << "panels keep their size";
    EXPECT_TRUE(changes.empty()) << "opening on a panel is no change";
    EXPECT_FALSE(snap->isSnapping());
}

TEST_F(SnapMenu, AStartingPanelOutsideTheRowOpensOnTheNearestAndWarns) {
    for (auto [asked, opened] : std::vector<std::pair<int, int>>{{7, 4}, {-2, 0}}) {
        engine.Destroy(snap->gameObject());
        Build();
        snap->startingScreen = asked;
        Frames(1);
        EXPECT_EQ(snap->CurrentPage(), opened) << asked;
        EXPECT_NEAR(OffCentre(opened), 0.0f, 0.01f) << asked;
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "no panel " + std::to_string(asked)));
    }
}

TEST_F(SnapMenu, ChoosingThePanelBeforeTheFirstFrameOpensThereWithoutAGlide) {
    snap->GoToScreen(2);
    Frames(1);
    EXPECT_EQ(snap->CurrentPage(), 2);
    EXPECT_FLOAT_EQ(RowX(), -2 * kView);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SnapMenu, AReleaseSettlesOnTheNearestPanelUnlessFlung) {
    struct Case {
        const char* what;
        int from;
        float by;
        int frames;
        int expected;
    };
    const Case cases[] = {
        {"slow and short: back", 0, -300, 120, 0},
        {"slow past halfway: on", 0, -600, 240, 1},
        {"slow and short the other way: back", 2, 300, 120, 2},
        {"fast and short: on", 0, -200, 6, 1},
        {"fast and short to the left: back one", 2, 200, 6, 1},
        {"fast past halfway: on, not two", 0, -500, 6, 1},
        {"slow past halfway the other way: on", 2, 600, 240, 1},
        {"fast at the first panel: stays", 0, 200, 6, 0},
        {"fast at the last panel: stays", 4, -200, 6, 4},
        {"fast across two panels: the next after them", 0, -1800, 12, 3},
    };
    for (const Case& c : cases) {
        snap->GoToScreen(c.from);
        Settle();
        changes.clear();
        ASSERT_TRUE(ui.Drag("Menu", {c.by, 0}, c.frames)) << c.what;
        EXPECT_EQ(snap->CurrentPage(), c.expected) << c.what;
        Settle();
        EXPECT_FLOAT_EQ(RowX(), -c.expected * kView) << c.what;
        EXPECT_EQ(changes, c.expected == c.from ? std::vector<int>{} : std::vector<int>{c.expected})
            << c.what;
        EXPECT_EQ(clicks[c.from], 0) << c.what << ": a drag is no click";
    }
}

TEST_F(SnapMenu, GoToScreenGlidesThereEasingOutAndReportsOnce) {
    Frames(1);
    snap->GoToScreen(2);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(snap->CurrentPage(), 2);
    EXPECT_TRUE(snap->isSnapping());
    Seconds(snap->snapDuration / 2);
    EXPECT_LT(RowX(), -1.7f * kView) << "it eases out: most of the way in half the time";
    EXPECT_GT(RowX(), -2 * kView);
    Settle();
    EXPECT_FLOAT_EQ(RowX(), -2 * kView);
    EXPECT_FALSE(snap->isSnapping());

    snap->GoToScreen(2);
    EXPECT_EQ(changes, (std::vector<int>{2})) << "going where it is is no change";
}

TEST_F(SnapMenu, GlidesOnTheRealClockEvenWhileGameTimeStands) {
    Frames(1);
    engine.time().timeScale = 0.0f;
    snap->GoToScreen(1);
    Settle();
    EXPECT_FLOAT_EQ(RowX(), -kView);
}

TEST_F(SnapMenu, APanelOutsideTheRowIsIgnoredWithAWarning) {
    Frames(1);
    for (int bad : {-1, 5, 1000}) {
        snap->GoToScreen(bad);
        EXPECT_EQ(snap->CurrentPage(), 0) << bad;
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "no panel " + std::to_string(bad)));
    }
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(snap->isSnapping());
}

TEST_F(SnapMenu, NextAndPreviousStopAtTheEnds) {
    Frames(1);
    snap->PreviousScreen();
    for (int i = 0; i < 6; ++i)
        snap->NextScreen();
    snap->PreviousScreen();
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 3, 4, 3}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "the ends are no mistake";
}

TEST_F(SnapMenu, AButtonWiredToAPanelTakesTheMenuThereAndThePanelThenTakesClicks) {
    auto& go = Make("GoToPlay");
    go.rectTransform().anchoredPosition = {0, -300};
    go.AddComponent<engine::Image>();
    (void)go.AddComponent<engine::Button>().onClick.Subscribe([this] { snap->GoToScreen(4); });
    Frames(1);
    ASSERT_TRUE(ui.Click("GoToPlay"));
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 4);
    EXPECT_NEAR(OffCentre(4), 0.0f, 0.01f);
    ASSERT_TRUE(ui.Click("Panel4"));
    EXPECT_EQ(clicks[4], 1);
}

TEST_F(SnapMenu, GrabbingDuringAGlideHoldsTheRowUnderTheFingerAndTheReleaseDecides) {
    Frames(1);
    snap->GoToScreen(2);
    Frames(3);
    const Vector2 centre = snap->gameObject().ScreenCenter();
    ui.PointerDown(centre);
    Frames(1);
    ui.PointerMove(centre + Vector2{12, 0});
    Frames(1);
    const float held = RowX();
    Frames(30);
    EXPECT_FLOAT_EQ(RowX(), held) << "the glide stopped and nothing glides on";
    EXPECT_FALSE(snap->isSnapping());
    ui.PointerUp(centre + Vector2{12, 0});
    Frames(1);
    const int nearest = static_cast<int>(std::lround(-held / kView));
    EXPECT_EQ(snap->CurrentPage(), nearest);
    Settle();
    EXPECT_FLOAT_EQ(RowX(), -nearest * kView);
}

TEST_F(SnapMenu, AWheelStepMovesOnePanel) {
    Frames(1);
    const Vector2 centre = snap->gameObject().ScreenCenter();
    engine.input().Wheel(centre, {0, -1});
    Frames(1);
    engine.input().Wheel(centre, {0, -1});
    Frames(1);
    engine.input().Wheel(centre, {0, 1});
    Frames(1);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 1}));
}

TEST_F(SnapMenu, NarrowerSpacingShowsNeighboursAndStillReachesTheLastPanel) {
    snap->panelSpacing = 650;
    panels[2]->SetActive(false);
    Frames(1);
    EXPECT_EQ(snap->PanelCount(), 4) << "a hidden panel is left out";
    EXPECT_NEAR(OffCentre(1), 650.0f, 0.01f);
    EXPECT_NEAR(OffCentre(3), 2 * 650.0f, 0.01f) << "the hidden one leaves no gap";
    snap->GoToScreen(3);
    Seconds(2);
    EXPECT_NEAR(OffCentre(4), 0.0f, 0.01f) << "the bounds let the last panel reach the centre";
}

// A row as wide as the screen, which then changes width (a window resized, a phone turned):
// the current panel stays in the middle and the others keep their spacing from it.
TEST_F(SnapMenu, ARowThatChangesWidthKeepsItsCurrentPanelInTheMiddle) {
    auto& menu = snap->gameObject().rectTransform();
    menu.anchorMin = {0.0f, 0.5f};
    menu.anchorMax = {1.0f, 0.5f};
    menu.sizeDelta = {0, 400};
    snap->panelSpacing = 700;
    snap->startingScreen = 2;
    Frames(1);
    for (const int width : {2436, 1024, 1280}) {
        SCOPED_TRACE(width);
        engine.screen().width = width;
        Frames(1);
        EXPECT_EQ(snap->gameObject().RectSize().x, static_cast<float>(width));
        EXPECT_EQ(snap->CurrentPage(), 2);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(OffCentre(i), (i - 2) * 700.0f, 0.01f) << "panel " << i;
    }
    snap->GoToScreen(4);
    Settle();
    EXPECT_NEAR(OffCentre(4), 0.0f, 0.01f) << "the bounds follow the new width";
    EXPECT_EQ(changes, (std::vector<int>{4}));
}

}  // namespace
}  // namespace uitest
