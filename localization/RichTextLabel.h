#pragma once

#include <string>

#include "engine/ui/Text.h"

namespace kelvan {

// A rich-text label with what the app's glowing fonts need beyond a plain label: the glow
// material by resource name, character spacing and auto-sizing up to a largest size.
class RichTextLabel : public engine::Text {
  public:
    // Empty: the font's own material.
    std::string fontMaterial;
    float characterSpacing = 0.0f;
    bool enableAutoSizing = false;
    float fontSizeMax = 72.0f;
};

}  // namespace kelvan
