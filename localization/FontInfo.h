#pragma once

#include <string>
#include <string_view>

namespace kelvan {

// The resource paths of one font set: a rich-text font asset and its seven glow materials.
class FontInfo {
  public:
    static constexpr std::string_view RESOURCE_FOLDER = "Fonts/";

    // An unset font set: every path is empty.
    FontInfo() = default;
    explicit FontInfo(std::string_view fontName);

    const std::string& GetRichTextFont() const { return richTextFont; }
    const std::string& GetYellowGlowMaterial() const { return yellowGlowMaterial; }
    const std::string& GetBlueGlowMaterial() const { return blueGlowMaterial; }
    const std::string& GetWhiteGlowMaterial() const { return whiteGlowMaterial; }
    const std::string& GetNoGlowMaterial() const { return noGlowMaterial; }
    const std::string& GetSmallBlueGlowMaterial() const { return smBlueGlowMaterial; }
    const std::string& GetSmallWhiteGlowMaterial() const { return smWhiteGlowMaterial; }
    const std::string& GetSmallYellowGlowMaterial() const { return smYellowGlowMaterial; }

    bool operator==(const FontInfo&) const = default;

  private:
    std::string richTextFont;
    std::string yellowGlowMaterial;
    std::string blueGlowMaterial;
    std::string whiteGlowMaterial;
    std::string noGlowMaterial;
    std::string smBlueGlowMaterial;
    std::string smWhiteGlowMaterial;
    std::string smYellowGlowMaterial;
};

}  // namespace kelvan
