/*
 * Builds a wheel's object tree from a WheelLook: an area holding the wheel and its scroll area, a
 * content object below it, and a maker that adds one label per entry under the content. No entries
 * exist when MakeWheel returns; the wheel's Init makes them by calling the maker.
 */
#include "core/wheel/WheelLayout.h"

#include "core/wheel/UIClickSound.h"
#include "core/wheel/UIParentalControlWheel.h"
#include "core/wheel/UIWheelEntryMarker.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Corvax::Core::AgeVerification {

UIParentalControlWheel& MakeWheel(engine::GameObject& parent, const std::string& name,
                                  engine::Vector2 position, const WheelLook& look) {
    engine::Engine& engine = parent.engine();
    engine::GameObject& area = engine.CreateObject(name, &parent);
    // Woken only once it is fully set up.
    area.SetActive(false);
    area.rectTransform().anchoredPosition = position;
    area.rectTransform().sizeDelta = {look.width,
                                      look.rowHeight * static_cast<float>(look.visibleEntries)};
    // The area takes the pointer everywhere inside it, drawn or not.
    area.AddComponent<engine::Image>().color = engine::Color::Clear();
    engine::GameObject& content = engine.CreateObject("Content", &area);

    auto& wheel = area.AddComponent<UIParentalControlWheel>();
    // Added after the wheel, which is to see the pointer first, but before the area is activated,
    // as the wheel's Awake looks for it.
    area.AddComponent<engine::ScrollRect>();
    wheel.contentObject = &content;
    wheel.loopValues = look.loopValues;
    wheel._numVisibleEntries = look.visibleEntries;
    if (!look.clickClip.empty())
        wheel.dialChangeSound = &area.AddComponent<UIClickSound>(look.clickClip);
    // The maker is kept by the wheel and runs after this call has returned, when the caller's look
    // may no longer exist.
    const WheelLook copy = look;
    wheel.wheelEntryMarkerTemplate.height = look.rowHeight;
    wheel.wheelEntryMarkerTemplate.make = [copy](engine::GameObject& under) -> UIWheelEntryMarker& {
        engine::GameObject& entry = under.engine().CreateObject("Entry", &under);
        entry.rectTransform().sizeDelta = {copy.width, copy.rowHeight};
        auto& text = entry.AddComponent<engine::Text>();
        text.font = copy.font;
        text.fontSize = copy.fontSize;
        text.color = copy.textColor;
        text.richText = false;
        // The label leaves the pointer to the area behind it.
        text.raycastTarget = false;
        auto& marker = entry.AddComponent<UIWheelEntryMarker>();
        marker.textEntry = &text;
        return marker;
    };
    // The wheel's Awake reads the content, row count and row height once, so they must be set by
    // now.
    area.SetActive(true);
    return wheel;
}

}  // namespace Corvax::Core::AgeVerification
