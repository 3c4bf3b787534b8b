#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "localization/FontInfo.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizeRichText_AddPrefix.h"
#include "tests/support/AssetFolders.h"

namespace {

using engine::ResourceKind;

// The app's resources as the app sees them, and the font sets its manager builds.
struct FontCensus : ::testing::Test {
    engine::Engine engine;
    kelvan::LocalizationManager* manager = nullptr;

    void SetUp() override {
        testsupport::UseAssetFolders(engine.resources(),
                                     {KELVAN_SOURCE_ASSETS_DIR, KELVAN_BUILD_ASSETS_DIR});
        manager =
            &engine.CreateObject("LocalizationManager").AddComponent<kelvan::LocalizationManager>();
    }
    std::vector<const kelvan::FontInfo*> FontSets() const {
        return {&manager->defaultFontInfo,
                &manager->russianFontInfo,
                &manager->japaneseFontInfo,
                &manager->chineseSimplifiedFontInfo,
                &manager->chineseTraditionalFontInfo,
                &manager->koreanFontInfo};
    }
    static std::vector<std::string> Materials(const kelvan::FontInfo& set) {
        return {set.GetYellowGlowMaterial(),     set.GetBlueGlowMaterial(),
                set.GetWhiteGlowMaterial(),      set.GetNoGlowMaterial(),
                set.GetSmallBlueGlowMaterial(),  set.GetSmallWhiteGlowMaterial(),
                set.GetSmallYellowGlowMaterial()};
    }
};

// The first bytes of a TrueType, OpenType or font collection file.
bool LooksLikeAFont(platform::AssetStream& file) {
    std::uint8_t head[4] = {};
    if (platform::ReadFully(file, head) != sizeof head) return false;
    return std::memcmp(head, "OTTO", 4) == 0 || std::memcmp(head, "ttcf", 4) == 0 ||
           std::memcmp(head, "\0\1\0\0", 4) == 0 || std::memcmp(head, "true", 4) == 0;
}

TEST_F(FontCensus, EveryFontOfEveryFontSetIsAFontFile) {
    for (const auto* set : FontSets()) {
        const auto file = engine.resources().Open(set->GetRichTextFont(), ResourceKind::Font);
        ASSERT_TRUE(file) << set->GetRichTextFont();
        EXPECT_TRUE(LooksLikeAFont(*file)) << set->GetRichTextFont();
    }
}

TEST_F(FontCensus, ThePlainLabelFontIsAFontFile) {
    const auto file =
        engine.resources().Open(kelvan::LocalizationManager::PLAIN_TEXT_FONT, ResourceKind::Font);
    ASSERT_TRUE(file);
    EXPECT_TRUE(LooksLikeAFont(*file)) << kelvan::LocalizationManager::PLAIN_TEXT_FONT;
}

TEST_F(FontCensus, EveryMaterialIsAGlowDescription) {
    std::vector<std::string> materials{
        std::string(kelvan::LocalizeRichText_AddPrefix::CJK_BOLD_MATERIAL)};
    for (const auto* set : FontSets())
        for (auto& material : Materials(*set))
            materials.push_back(std::move(material));
    for (const auto& name : materials) {
        const auto text = engine.resources().LoadText(name);
        ASSERT_TRUE(text) << name;
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_TRUE(json.is_object()) << name;
        ASSERT_TRUE(json.contains("passes") && json["passes"].is_array()) << name;
        const bool glows =
            name.find(" NO GLOW") == std::string::npos && name.find(" BOLD") == std::string::npos;
        EXPECT_EQ(!json["passes"].empty(), glows) << name;
        if (glows) {
            EXPECT_TRUE(json.contains("glow") && json["glow"].is_string()) << name;
        }
    }
}

}  // namespace
