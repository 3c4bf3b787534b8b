#pragma once

#include <optional>
#include <string>

#include "localization/FontInfo.h"

namespace kelvan {

// Which glow material of a font set a label uses (a scene setting of the label).
enum class MATERIAL_COLOR {
    NONE = 0,
    BLUE = 1,
    WHITE = 2,
    YELLOW = 3,
    RED = 4,
    GREEN = 5,
    SM_BLUE = 6,
    SM_WHITE = 7,
    SM_YELLOW = 8,
};

// The material path of that colour in the font set; nullopt for the colours that have no
// material of their own (NONE, RED, GREEN, or a value outside the enumeration), which keep the
// label's material as it is.
std::optional<std::string> GlowMaterialOf(const FontInfo& fontInfo, MATERIAL_COLOR color);

}  // namespace kelvan
