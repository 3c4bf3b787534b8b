#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLinks.h"

namespace engine {

// A text label: the text, its font by resource name, size, alignment, colour and glow.
// Rich-text markup in the text is drawn by the renderer when richText is set.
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
    // The glow material by resource name; empty: the font's own look, without glow.
    std::string fontMaterial;
    // Extra space after each character, in hundredths of the font size.
    float characterSpacing = 0.0f;
    // Shrinks the text from fontSizeMax until it fits its rectangle.
    bool enableAutoSizing = false;
    float fontSizeMax = 72.0f;

    // The screen boxes of the links as last drawn; empty until a renderer lays the label out.
    std::vector<TextLinkBox> linkBoxes;
    // How tall the laid-out text was when last drawn, in the label's own units (the size its
    // lines need at the font size drawn); 0 until a renderer lays the label out.
    float preferredHeight = 0.0f;
};

}  // namespace engine
