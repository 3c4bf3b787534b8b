#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::Vector2;

struct UiTest : ::testing::Test {
    engine::Engine engine;
    engine::testing::UiDriver ui{engine};
    engine::GameObject& canvas = MakeCanvas();

    engine::GameObject& MakeCanvas() {
        auto& c = engine.CreateObject("Canvas");
        auto& k = c.AddComponent<engine::Canvas>();
        k.referenceResolution = {1920, 1080};
        k.matchWidthOrHeight = 0.5f;
        return c;
    }

    engine::Button& MakeButton(const std::string& name, Vector2 position,
                               engine::GameObject* parent = nullptr, int* clicks = nullptr) {
        auto& o = engine.CreateObject(name, parent ? parent : &canvas);
        o.rectTransform().anchoredPosition = position;
        o.rectTransform().sizeDelta = {200, 100};
        o.AddComponent<engine::Image>();
        auto& b = o.AddComponent<engine::Button>();
        if (clicks) (void)b.onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(UiTest, CanvasScalesLayoutWithTheScreen) {
    // 1280×720 against a 1920×1080 reference: two thirds.
    auto& button = MakeButton("B", {300, 0});
    EXPECT_NEAR(button.gameObject().ScreenCenter().x, 640 + 200, 0.01);
    EXPECT_NEAR(button.gameObject().ScreenCenter().y, 360, 0.01);
    EXPECT_TRUE(button.gameObject().ContainsScreenPoint({840 + 66, 360 + 33}));
    EXPECT_FALSE(button.gameObject().ContainsScreenPoint({840 + 68, 360}));

    auto& corner = engine.CreateObject("Corner", &canvas);
    corner.rectTransform().anchorMin = corner.rectTransform().anchorMax = {1, 1};
    corner.rectTransform().pivot = {1, 1};
    EXPECT_NEAR(corner.ScreenCenter().x, 1280 - 50 * 2.0 / 3, 0.01);
    EXPECT_NEAR(corner.ScreenCenter().y, 720 - 50 * 2.0 / 3, 0.01);
}

TEST(CanvasScale, ExpandKeepsTheWholeLayoutOnEveryScreen) {
    struct Case {
        int width, height;
        float expected;
    };
    const Case cases[] = {
        {1920, 1080, 1.0f},            // the layout's own size
        {2436, 1125, 1125.0f / 1080},  // a wide phone: the height decides
        {2048, 1536, 2048.0f / 1920},  // a 4:3 tablet: the width decides
        {1280, 720, 2.0f / 3},
    };
    engine::Canvas canvas;
    canvas.referenceResolution = {1920, 1080};
    canvas.screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    for (const Case& c : cases) {
        engine::Screen screen;
        screen.width = c.width;
        screen.height = c.height;
        const float scale = canvas.ScaleFactor(screen);
        EXPECT_NEAR(scale, c.expected, 1e-5) << c.width << "x" << c.height;
        EXPECT_LE(1920 * scale, static_cast<float>(c.width) + 0.01f);
        EXPECT_LE(1080 * scale, static_cast<float>(c.height) + 0.01f);
    }
}

TEST_F(UiTest, ClickReachesTheButtonThroughItsLabel) {
    int clicks = 0;
    auto& button = MakeButton("Play", {0, 0}, nullptr, &clicks);
    auto& label = engine.CreateObject("Label", &button.gameObject());
    label.AddComponent<engine::Text>().text = "Play";
    ASSERT_TRUE(ui.Click("Play"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine.eventSystem().ClickTargetAt(label.ScreenCenter()), &button.gameObject());
}

TEST_F(UiTest, ACoveredButtonCannotBeClicked) {
    int clicks = 0;
    MakeButton("Behind", {0, 0}, nullptr, &clicks);
    auto& popup = engine.CreateObject("Popup", &canvas);
    popup.rectTransform().Stretch();
    popup.AddComponent<engine::Image>();
    auto result = ui.Click("Behind");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error().text().find("Popup"), std::string::npos) << result.error().text();
    EXPECT_EQ(clicks, 0);

    popup.GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_TRUE(ui.Click("Behind"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, NonInteractableButtonsAndGroupsTakeNoClicks) {
    int clicks = 0;
    auto& panel = engine.CreateObject("Panel", &canvas);
    panel.rectTransform().Stretch();
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& button = MakeButton("Ok", {0, 0}, &panel, &clicks);

    button.SetInteractable(false);
    EXPECT_FALSE(ui.Click("Ok"));
    EXPECT_EQ(button.state(), engine::Selectable::State::Disabled);

    button.SetInteractable(true);
    group.interactable = false;
    EXPECT_FALSE(ui.Click("Ok"));
    // A real pointer on it does nothing either.
    ui.PointerDown(button.gameObject().ScreenCenter());
    ui.PointerUp(button.gameObject().ScreenCenter());
    ui.StepFrames(1);
    EXPECT_EQ(clicks, 0);

    group.interactable = true;
    EXPECT_TRUE(ui.Click("Ok"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ReleasingOffTheButtonIsNoClick) {
    int clicks = 0;
    auto& button = MakeButton("Ok", {0, 0}, nullptr, &clicks);
    ui.PointerDown(button.gameObject().ScreenCenter());
    ui.StepFrames(1);
    EXPECT_EQ(button.state(), engine::Selectable::State::Pressed);
    ui.PointerUp({5, 5});
    ui.StepFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.state(), engine::Selectable::State::Normal);
}

TEST_F(UiTest, ToggleFlipsAndReports) {
    auto& o = engine.CreateObject("Sound", &canvas);
    o.AddComponent<engine::Image>();
    auto& toggle = o.AddComponent<engine::Toggle>();
    std::vector<bool> values;
    (void)toggle.onValueChanged.Subscribe([&](bool v) { values.push_back(v); });
    ASSERT_TRUE(ui.Click("Sound"));
    ASSERT_TRUE(ui.Click("Sound"));
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

TEST_F(UiTest, BackKeyIsSeenForOneFrame) {
    struct BackWatcher : engine::Component {
        int presses = 0;
        void Update(float) override { presses += engine().input().GetBackKeyDown() ? 1 : 0; }
    };
    auto& watcher = engine.CreateObject("Watcher").AddComponent<BackWatcher>();
    engine.StepFrames(1);
    ui.PressBack();
    ui.StepFrames(3);
    EXPECT_EQ(watcher.presses, 1);
}

struct ScrollTest : UiTest {
    engine::ScrollRect* scroll = nullptr;
    engine::GameObject* content = nullptr;
    int clicks = 0;

    void SetUp() override {
        auto& area = engine.CreateObject("Area", &canvas);
        area.rectTransform().sizeDelta = {600, 300};
        area.AddComponent<engine::Image>();
        scroll = &area.AddComponent<engine::ScrollRect>();
        scroll->vertical = false;
        content = &engine.CreateObject("Content", &area);
        content->rectTransform().anchorMin = content->rectTransform().anchorMax = {0, 0.5f};
        content->rectTransform().pivot = {0, 0.5f};
        content->rectTransform().sizeDelta = {1800, 300};
        scroll->SetContent(content);
        MakeButton("Item", {300 - 900 + 100, 0}, content, &clicks);
        engine.StepFrames(1);
    }
};

TEST_F(ScrollTest, DraggingMovesTheContentAndIsNoClick) {
    ASSERT_TRUE(ui.Drag("Item", {-200, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(content->rectTransform().anchoredPosition.x, -250.0f);  // 200 px is 300 canvas units
    EXPECT_GT(scroll->normalizedPosition().x, 0.0f);
}

TEST_F(ScrollTest, InertiaGlidesOnAndDecays) {
    ASSERT_TRUE(ui.Drag("Item", {-200, 0}, 4));
    const float released = content->rectTransform().anchoredPosition.x;
    ui.StepFrames(1);
    const float after = content->rectTransform().anchoredPosition.x;
    EXPECT_LT(after, released) << "the content keeps moving after the release";
    ui.StepSeconds(5);
    EXPECT_EQ(scroll->velocity.x, 0.0f);
    EXPECT_GE(content->rectTransform().anchoredPosition.x, -1200.0f - 0.5f)
        << "elastic bounds pull it back";
}

TEST_F(ScrollTest, ClampedContentNeverLeavesItsBounds) {
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    ASSERT_TRUE(ui.Drag("Area", {400, 0}));
    EXPECT_FLOAT_EQ(content->rectTransform().anchoredPosition.x, 0.0f);
    scroll->SetNormalizedPosition({1, 0});
    EXPECT_NEAR(content->rectTransform().anchoredPosition.x, -1200.0f, 0.01f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4f);
}

TEST_F(ScrollTest, WheelScrollsBySensitivity) {
    scroll->scrollSensitivity = 10;
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    engine.input().Wheel(engine.Find("Area")->ScreenCenter(), {0, 3});
    ui.StepFrames(1);
    const float afterOneFrame = content->rectTransform().anchoredPosition.x;
    EXPECT_LT(afterOneFrame, 0.0f) << "the step begins at once";
    EXPECT_GT(afterOneFrame, -30.0f) << "and glides in";
    ui.StepFrames(60);
    EXPECT_FLOAT_EQ(content->rectTransform().anchoredPosition.x, -30.0f);
}

TEST_F(UiTest, ImageFillAmountIsClamped) {
    auto& image = engine.CreateObject("Bar", &canvas).AddComponent<engine::Image>();
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-2);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(UiTest, CanvasGroupAlphaMultipliesDownTheTree) {
    auto& panel = engine.CreateObject("Panel", &canvas);
    panel.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    auto& inner = engine.CreateObject("Inner", &panel);
    inner.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    auto& image = engine.CreateObject("Img", &inner).AddComponent<engine::Image>();
    image.color.a = 0.8f;
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.2f);
    inner.GetComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.4f);
}

TEST_F(UiTest, HigherSortingOrderCanvasIsOnTop) {
    int clicks = 0;
    MakeButton("Low", {0, 0}, nullptr, &clicks);
    auto& overlay = engine.CreateObject("Overlay");
    overlay.AddComponent<engine::Canvas>().sortingOrder = 10;
    auto& cover = engine.CreateObject("Cover", &overlay);
    cover.rectTransform().Stretch();
    cover.AddComponent<engine::Image>();
    EXPECT_FALSE(ui.Click("Low"));
    overlay.GetComponent<engine::Canvas>()->sortingOrder = -1;
    EXPECT_TRUE(ui.Click("Low"));
}

TEST_F(UiTest, DriverReportsMissingAndInactiveObjects) {
    EXPECT_FALSE(ui.Click("Nothing"));
    auto& button = MakeButton("Hidden", {0, 0});
    button.gameObject().SetActive(false);
    EXPECT_FALSE(ui.IsActive("Hidden"));
    EXPECT_FALSE(ui.Click("Hidden"));
    button.gameObject().SetActive(true);
    EXPECT_TRUE(ui.IsActive("Canvas/Hidden"));
}

}  // namespace
