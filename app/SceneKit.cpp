#include "app/SceneKit.h"

#include "app/Tooltip.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizeRichText.h"
#include "localization/RichTextLabel.h"

namespace kelvan::SceneKit {

engine::GameObject& Canvas(engine::Engine& engine, std::string name, int sortingOrder) {
    auto& root = engine.CreateObject(std::move(name));
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.referenceResolution = kReferenceResolution;
    // Phones run from 4:3 to over 2:1; the whole layout stays on every one of them.
    canvas.screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    canvas.sortingOrder = sortingOrder;
    return root;
}

engine::GameObject& Panel(engine::GameObject& parent, std::string name, std::string sprite) {
    auto& panel = parent.engine().CreateObject(std::move(name), &parent);
    panel.rectTransform().Stretch();
    if (!sprite.empty()) panel.AddComponent<engine::Image>().sprite = std::move(sprite);
    return panel;
}

engine::Image& Image(engine::GameObject& parent, std::string name, std::string sprite,
                     engine::Vector2 position, engine::Vector2 size) {
    auto& object = parent.engine().CreateObject(std::move(name), &parent);
    object.rectTransform().anchoredPosition = position;
    object.rectTransform().sizeDelta = size;
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    return image;
}

engine::Button& Button(engine::GameObject& parent, std::string name, std::string sprite,
                       engine::Vector2 position, engine::Vector2 size,
                       std::function<void()> onClick) {
    auto& image = Image(parent, std::move(name), std::move(sprite), position, size);
    auto& button = image.gameObject().AddComponent<engine::Button>();
    if (onClick) (void)button.onClick.Subscribe(std::move(onClick));
    return button;
}

engine::Text& Label(engine::GameObject& parent, std::string name, std::string key,
                    engine::Vector2 position, engine::Vector2 size, float fontSize) {
    auto& object = parent.engine().CreateObject(std::move(name), &parent);
    object.rectTransform().anchoredPosition = position;
    object.rectTransform().sizeDelta = size;
    auto& text = object.AddComponent<RichTextLabel>();
    text.text = std::move(key);
    text.fontSize = fontSize;
    // Labels never take the pointer: a label over a button must not swallow its click.
    text.raycastTarget = false;
    object.AddComponent<LocalizeRichText>();
    return text;
}

void AddTooltip(engine::GameObject& control, std::string key) {
    control.AddComponent<Tooltip>().key = std::move(key);
}

}  // namespace kelvan::SceneKit
