#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "localization/FontInfo.h"
#include "localization/MaterialColor.h"

namespace {

using kelvan::FontInfo;
using kelvan::GlowMaterialOf;
using kelvan::MATERIAL_COLOR;

TEST(FontInfo, BuildsEveryPathFromTheFontName) {
    const FontInfo cjk("NotoSansCJK-Regular SDF GLOW");
    EXPECT_EQ(cjk.GetRichTextFont(), "Fonts/NotoSansCJK-Regular SDF GLOW");
    EXPECT_EQ(cjk.GetYellowGlowMaterial(), "Fonts/NotoSansCJK-Regular SDF GLOW YELLOW");
    EXPECT_EQ(cjk.GetBlueGlowMaterial(), "Fonts/NotoSansCJK-Regular SDF GLOW BLUE");
    EXPECT_EQ(cjk.GetWhiteGlowMaterial(), "Fonts/NotoSansCJK-Regular SDF GLOW WHITE");
    EXPECT_EQ(cjk.GetNoGlowMaterial(), "Fonts/NotoSansCJK-Regular SDF GLOW NO GLOW");
    EXPECT_EQ(cjk.GetSmallBlueGlowMaterial(), "Fonts/NotoSansCJK-Regular SDF GLOW BLUE SM");
    EXPECT_EQ(cjk.GetSmallWhiteGlowMaterial(), "Fonts/NotoSansCJK-Regular SDF GLOW WHITE SM");
    EXPECT_EQ(cjk.GetSmallYellowGlowMaterial(), "Fonts/NotoSansCJK-Regular SDF GLOW YELLOW SM");
}

TEST(FontInfo, PicksTheGlowMaterialOfEachColour) {
    const FontInfo latin("BEBASNEUE REGULAR SDF GLOW");
    const std::string base = "Fonts/BEBASNEUE REGULAR SDF GLOW";
    struct Case {
        MATERIAL_COLOR color;
        std::optional<std::string> material;
    };
    const std::vector<Case> cases{
        {MATERIAL_COLOR::NONE, std::nullopt},
        {MATERIAL_COLOR::BLUE, base + " BLUE"},
        {MATERIAL_COLOR::WHITE, base + " WHITE"},
        {MATERIAL_COLOR::YELLOW, base + " YELLOW"},
        {MATERIAL_COLOR::RED, std::nullopt},
        {MATERIAL_COLOR::GREEN, std::nullopt},
        {MATERIAL_COLOR::SM_BLUE, base + " BLUE SM"},
        {MATERIAL_COLOR::SM_WHITE, base + " WHITE SM"},
        {MATERIAL_COLOR::SM_YELLOW, base + " YELLOW SM"},
        {static_cast<MATERIAL_COLOR>(42), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlowMaterialOf(latin, c.color), c.material) << static_cast<int>(c.color);
}

}  // namespace
