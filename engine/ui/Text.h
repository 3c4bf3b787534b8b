#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A text label: the text, its font by resource name, size, alignment and colour. Rich-text
// markup in the text is drawn by the renderer when richText is set.
class Text : public Graphic {
  public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    std::string font;
    float fontSize = 36.0f;
    Alignment alignment = Alignment::MiddleCenter;
    bool richText = true;
};

}  // namespace engine
