#include "localization/FontInfo.h"

namespace kelvan {

namespace {

std::string PathOf(std::string_view fontName, std::string_view material) {
    std::string path(FontInfo::RESOURCE_FOLDER);
    path += fontName;
    path += material;
    return path;
}

}  // namespace

FontInfo::FontInfo(std::string_view fontName)
    : richTextFont(PathOf(fontName, "")),
      yellowGlowMaterial(PathOf(fontName, " YELLOW")),
      blueGlowMaterial(PathOf(fontName, " BLUE")),
      whiteGlowMaterial(PathOf(fontName, " WHITE")),
      noGlowMaterial(PathOf(fontName, " NO GLOW")),
      smBlueGlowMaterial(PathOf(fontName, " BLUE SM")),
      smWhiteGlowMaterial(PathOf(fontName, " WHITE SM")),
      smYellowGlowMaterial(PathOf(fontName, " YELLOW SM")) {}

}  // namespace kelvan
