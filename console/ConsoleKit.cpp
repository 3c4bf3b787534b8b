/*
 * Builds the console's widgets on top of SceneKit, adding the console's own sprites, sizes and
 * colours. Each function creates its objects under the given parent and returns a reference to the
 * new object or component, which the caller uses to place more controls or wire it up. Screen
 * comes first, since its canvas is the parent for the rest. Nothing is remembered between calls.
 */
#include "console/ConsoleKit.h"

#include "app/SceneKit.h"
#include "console/ToggleLook.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "localization/LocalizationManager.h"

namespace kelvan::ConsoleKit {

namespace {

constexpr engine::Vector2 kButtonSize{290, 84};

// Takes the short name: "BackButton" becomes "Sprites/Console/Console_BackButton".
std::string Sprite(const std::string& name) {
    return "Sprites/Console/Console_" + name;
}

const char* ToneName(Tone tone) {
    switch (tone) {
        case Tone::Cyan:
            return "Cyan";
        case Tone::Magenta:
            return "Magenta";
        case Tone::Orange:
            return "Orange";
        case Tone::Lime:
            return "Lime";
    }
    return "Cyan";
}

// A picture for show: it is no raycast target, so a press on it goes to the control it decorates.
// Switch relies on this for its knobs.
engine::Image& Picture(engine::GameObject& parent, std::string name, const std::string& sprite,
                       engine::Vector2 position, engine::Vector2 size) {
    auto& image = SceneKit::Image(parent, std::move(name), Sprite(sprite), position, size);
    image.raycastTarget = false;
    return image;
}

}  // namespace

engine::GameObject& Screen(engine::Engine& engine, const std::string& canvasName,
                           const std::string& titleKey, std::function<void()> onBack) {
    auto& canvas = SceneKit::Canvas(engine, canvasName);
    Picture(canvas, "Background", "Background", {0, 0}, SceneKit::kReferenceResolution)
        .gameObject()
        .rectTransform()
        .Stretch();
    Caption(canvas, "Title", titleKey, {0, 490}, {900, 80}, 60);
    SceneKit::AddTooltip(SceneKit::Button(canvas, "OnBackButtonClicked", Sprite("BackButton"),
                                          {-860, 480}, {140, 120}, std::move(onBack))
                             .gameObject(),
                         "TOOLTIP_BACK");
    return canvas;
}

engine::GameObject& Window(engine::GameObject& parent, std::string name, engine::Vector2 position,
                           engine::Vector2 size) {
    auto& window = SceneKit::Panel(parent, std::move(name));
    auto& rect = window.rectTransform();
    // Both anchors meet at the parent's centre, so the position counts from there and sizeDelta is
    // the plate's whole size rather than a margin added to the parent's.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& image = window.AddComponent<engine::Image>();
    // One plate stretched to any size: a flat window with the console's rim colour.
    image.color = {27 / 255.0f, 31 / 255.0f, 94 / 255.0f, 0.92f};
    // The plate takes no presses itself, so it cannot swallow those meant for something else.
    image.raycastTarget = false;
    return window;
}

engine::Button& Button(engine::GameObject& parent, std::string name, const std::string& labelKey,
                       Tone tone, engine::Vector2 position, std::function<void()> onClick) {
    // The tone picks the sprite by name: Tone::Lime loads "Console_Button_Lime". A new tone
    // therefore needs a case in ToneName and a sprite of that name.
    auto& button =
        SceneKit::Button(parent, std::move(name), Sprite(std::string("Button_") + ToneName(tone)),
                         position, kButtonSize, std::move(onClick));
    SceneKit::Label(button.gameObject(), "Label", labelKey, {0, 4}, {260, 64}, 34);
    return button;
}

engine::Toggle& Switch(engine::GameObject& parent, std::string name, const std::string& labelKey,
                       engine::Vector2 position) {
    // The plate is the part that is pressed, so the Toggle sits on the same object.
    auto& object = SceneKit::Image(parent, std::move(name), Sprite("Switch"), position, kButtonSize)
                       .gameObject();
    auto& toggle = object.AddComponent<engine::Toggle>();
    // Both knobs lie in the same place, 95 right of the centre, and ToggleLook is given both to
    // show the state. At 70 wide a knob spans 60 to 130, inside the plate's half width of 145.
    auto& on = Picture(object, "on", "SwitchKnob_On", {95, 0}, {70, 70});
    auto& off = Picture(object, "off", "SwitchKnob_Off", {95, 0}, {70, 70});
    SceneKit::Label(object, "Label", labelKey, {-35, 4}, {200, 64}, 32);
    auto& look = object.AddComponent<ToggleLook>();
    // The look gets weak references, so it does not keep the toggle or the knobs alive.
    look.toggle = engine::Weak<engine::Toggle>(&toggle, toggle.lifeToken());
    look.onLook = on.gameObject().weak();
    look.offLook = off.gameObject().weak();
    return toggle;
}

engine::Text& Field(engine::GameObject& parent, std::string name, engine::Vector2 position,
                    engine::Vector2 size, float fontSize, engine::Text::Alignment alignment) {
    auto& object = parent.engine().CreateObject(std::move(name), &parent);
    object.rectTransform().anchoredPosition = position;
    object.rectTransform().sizeDelta = size;
    auto& text = object.AddComponent<engine::Text>();
    // Values and log lines are shown as they are, so a "<" in one is not read as markup.
    text.richText = false;
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.raycastTarget = false;
    const LocalizationManager* strings = LocalizationManager::Instance();
    // The font is chosen once, when the field is made. Without a LocalizationManager the
    // constant's font is used, so a field can be built before one exists.
    text.font = strings ? strings->GetCurrentPlainTextFont()
                        : std::string(LocalizationManager::PLAIN_TEXT_FONT);
    return text;
}

engine::Text& Caption(engine::GameObject& parent, std::string name, std::string key,
                      engine::Vector2 position, engine::Vector2 size, float fontSize) {
    return SceneKit::Label(parent, std::move(name), std::move(key), position, size, fontSize);
}

}  // namespace kelvan::ConsoleKit
