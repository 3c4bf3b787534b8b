#include "localization/MaterialColor.h"

namespace kelvan {

std::optional<std::string> GlowMaterialOf(const FontInfo& fontInfo, MATERIAL_COLOR color) {
    switch (color) {
        case MATERIAL_COLOR::BLUE:
            return fontInfo.GetBlueGlowMaterial();
        case MATERIAL_COLOR::WHITE:
            return fontInfo.GetWhiteGlowMaterial();
        case MATERIAL_COLOR::YELLOW:
            return fontInfo.GetYellowGlowMaterial();
        case MATERIAL_COLOR::SM_BLUE:
            return fontInfo.GetSmallBlueGlowMaterial();
        case MATERIAL_COLOR::SM_WHITE:
            return fontInfo.GetSmallWhiteGlowMaterial();
        case MATERIAL_COLOR::SM_YELLOW:
            return fontInfo.GetSmallYellowGlowMaterial();
        case MATERIAL_COLOR::NONE:
        case MATERIAL_COLOR::RED:
        case MATERIAL_COLOR::GREEN:
            break;
    }
    return std::nullopt;
}

}  // namespace kelvan
