#include "menus/MenuPanelRow.h"

#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "menus/AnimateMenuController.h"
#include "ui/ScrollSnap.h"

namespace kelvan {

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
    return {animate, row};
}

}  // namespace kelvan
