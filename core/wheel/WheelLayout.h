#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace Corvax::Core::AgeVerification {

class UIParentalControlWheel;

// How a selection wheel looks: its width, row height, entries shown, font and colours.
struct WheelLook {
    float width = 240.0f;
    float rowHeight = 90.0f;
    int visibleEntries = 5;
    bool loopValues = false;
    std::string font;
    float fontSize = 56.0f;
    engine::Color textColor = engine::Color::White();
    // Where a wheel's click sound comes from; empty: a silent wheel.
    std::string clickClip;
};

// Makes a wheel on a new scroll area under parent: the wheel, its scroll area, its content and
// an entry template of one label per row.
UIParentalControlWheel& MakeWheel(engine::GameObject& parent, const std::string& name,
                                  engine::Vector2 position, const WheelLook& look);

}  // namespace Corvax::Core::AgeVerification
