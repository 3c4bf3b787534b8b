#include "menus/MenuPanelRow.h"

#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "menus/AnimateMenuController.h"
#include "menus/MenuPanelNavigation.h"
#include "ui/ScrollSnap.h"

namespace kelvan {

namespace {

constexpr engine::Vector2 kArrowSize{100, 100};
// The arrows flank the dots below the row, clear of the panels, whose buttons take presses
// at their centres even at the screen's edges.
constexpr float kArrowFromMiddle = 300;
// From the row's bottom edge down to the dots' middle.
constexpr float kDotsBelowRow = 30;

engine::Button& Arrow(engine::GameObject& dots, std::string name, std::string sprite, float x) {
    return SceneKit::Button(dots, std::move(name), std::move(sprite), {x, 0}, kArrowSize);
}

}  // namespace

MenuPanelRow BuildMenuPanelRow(engine::GameObject& canvas, engine::Vector2 position, float height,
                               float panelSpacing) {
    engine::Engine& engine = canvas.engine();
    auto& zoom = engine.CreateObject("animateMenuController", &canvas);
    zoom.rectTransform().Stretch();
    auto& animate = zoom.AddComponent<AnimateMenuController>();
    auto& menu = engine.CreateObject("menu", &zoom);
    menu.rectTransform().Stretch();
    auto& group = menu.AddComponent<engine::CanvasGroup>();
    // Hidden until the menu zooms in.
    group.alpha = 0.0f;
    animate.SetMenu(&group);

    auto& viewport = engine.CreateObject("ScrollSnap", &menu);
    auto& rowRect = viewport.rectTransform();
    rowRect.anchorMin = {0.0f, 0.5f};
    rowRect.anchorMax = {1.0f, 0.5f};
    rowRect.anchoredPosition = position;
    rowRect.sizeDelta = {0.0f, height};
    // Clear, but it takes the drags that go between the panels.
    viewport.AddComponent<engine::Image>().color = engine::Color::Clear();
    auto& snap = viewport.AddComponent<ScrollSnap>();
    snap.panelSpacing = panelSpacing;
    auto& row = engine.CreateObject("Content", &viewport);
    snap.SetContent(&row);

    auto& dots = engine.CreateObject("PageDots", &menu);
    dots.rectTransform().anchoredPosition = {position.x, position.y - height / 2 - kDotsBelowRow};
    dots.rectTransform().sizeDelta = {2 * kArrowFromMiddle + kArrowSize.x, kArrowSize.y};
    auto& previous =
        Arrow(dots, "PreviousPanelButton", "Sprites/MainMenu/MenuArrowLeft", -kArrowFromMiddle);
    auto& next =
        Arrow(dots, "NextPanelButton", "Sprites/MainMenu/MenuArrowRight", kArrowFromMiddle);
    auto& navigation = menu.AddComponent<MenuPanelNavigation>();
    navigation.Set(&snap, &group, &dots, &previous, &next);
    const engine::Weak<MenuPanelNavigation> handle(&navigation, navigation.lifeToken());
    (void)previous.onClick.Subscribe([handle] {
        if (MenuPanelNavigation* n = handle.get()) n->OnPreviousButtonClicked();
    });
    (void)next.onClick.Subscribe([handle] {
        if (MenuPanelNavigation* n = handle.get()) n->OnNextButtonClicked();
    });
    return {animate, row};
}

}  // namespace kelvan
