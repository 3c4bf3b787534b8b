/*
 * Holds the building blocks of the settings windows: guarded callbacks, fitted labels, window
 * pictures, buttons and scroll areas. The builders nest them, with a window as parent of a scroll
 * area and the returned content as parent of the rows. The content hangs from the top edge of its
 * area, and code that scrolls by position relies on that.
 */
#include "settings/SettingsSceneParts.h"

#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "settings/SettingsSceneController.h"
#include "settings/VerticalStack.h"

namespace kelvan::SettingsParts {

// The handle is checked at every call, not when the callback is made, so a button that outlives
// the controller simply does nothing.
std::function<void()> Call(Handle controller, std::function<void(SettingsSceneController&)> f) {
    return [controller, f = std::move(f)] {
        if (SettingsSceneController* c = controller.get()) f(*c);
    };
}

engine::Text& FittedLabel(engine::GameObject& parent, std::string name, std::string key,
                          engine::Vector2 position, engine::Vector2 size, float fontSize) {
    engine::Text& label =
        SceneKit::Label(parent, std::move(name), std::move(key), position, size, fontSize);
    label.enableAutoSizing = true;
    // The design size is the ceiling, so automatic sizing can shrink a long translation but not
    // enlarge a short one.
    label.fontSizeMax = fontSize;
    return label;
}

engine::GameObject& Window(engine::GameObject& parent, std::string name, bool shown) {
    auto& window = SceneKit::Image(parent, std::move(name), "Sprites/UI/PopupWindow",
                                   kWindowPosition, kWindowSize)
                       .gameObject();
    window.SetActive(shown);
    return window;
}

engine::Button& KeyButton(engine::GameObject& parent, std::string name, const std::string& key,
                          engine::Vector2 position, engine::Vector2 size,
                          std::function<void()> onClick) {
    // Pills keep their shape: the long ones for the wide buttons of the legal texts.
    const char* sprite = size.x / size.y > 6 ? "Sprites/Settings/SettingsLongButton"
                                             : "Sprites/Settings/SettingsButton";
    // The sprite follows the ratio of width to height: 500 by 110 is about 4.5 and takes the
    // normal pill, 900 by 110 is about 8.2 and takes the long one.
    auto& button =
        SceneKit::Button(parent, std::move(name), sprite, position, size, std::move(onClick));
    // The label box is smaller than the button by 60 and 24, so 500 by 110 leaves 440 by 86 for
    // the text.
    FittedLabel(button.gameObject(), "Label", key, {0, 0}, size - engine::Vector2{60, 24}, 44);
    return button;
}

engine::GameObject& ScrollArea(engine::GameObject& window, std::string name,
                               std::string contentName) {
    auto& area = window.engine().CreateObject(std::move(name), &window);
    area.rectTransform().anchoredPosition = {0, kScrollAreaY};
    area.rectTransform().sizeDelta = kScrollAreaSize;
    // Clear, but it takes the drags and the wheel between the rows.
    area.AddComponent<engine::Image>().color = engine::Color::Clear();
    auto& content = window.engine().CreateObject(std::move(contentName), &area);
    auto& rect = content.rectTransform();
    // With anchor and pivot at the top, position y = 0 shows the start of the content and a larger
    // y moves it up. The user agreement's link handler depends on this.
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {kRowWidth, 0};
    auto& stack = content.AddComponent<VerticalStack>();
    stack.padding = 20;
    stack.spacing = 16;
    auto& scroll = area.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.decelerationRate = SettingsSceneController::HELP_DECELERATION_RATE;
    scroll.scrollSensitivity = SettingsSceneController::WHEEL_SENSITIVITY;
    // Only the content is returned; callers get the area through its parent().
    scroll.SetContent(&content);
    return content;
}

}  // namespace kelvan::SettingsParts
