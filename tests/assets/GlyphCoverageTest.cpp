#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backends/sdl/FontFiles.h"
#include "backends/sdl/SdlBytes.h"
#include "backends/sdl/Utf8.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/ui/RichTextMarkup.h"
#include "localization/LocalizationManager.h"
#include "localization/StringTableParser.h"
#include "tests/support/AssetFolders.h"

namespace {

constexpr const char* kLanguages[] = {"english", "french",  "german",
                                      "italian", "spanish", "portuguese"};
// Sizes at which the app's labels are drawn, from small print to headings.
constexpr int kPixelSizes[] = {20, 56, 96};

std::string CodeText(char32_t c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0;
}

// The faces the app draws a language's labels in, found the way the renderer finds them.
struct GlyphCoverage : ::testing::Test {
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    engine::Engine engine;
    backends::FontFiles fonts;
    kelvan::LocalizationManager* manager = nullptr;

    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        testsupport::UseAssetFolders(engine.resources(),
                                     {KELVAN_SOURCE_ASSETS_DIR, KELVAN_BUILD_ASSETS_DIR});
        manager =
            &engine.CreateObject("LocalizationManager").AddComponent<kelvan::LocalizationManager>();
    }
    void TearDown() override { TTF_Quit(); }

    // Every character a label of the table shows: markup left out, bullets kept.
    std::set<char32_t> CharactersOf(const std::string& language) {
        std::set<char32_t> out;
        const auto table = engine.resources().LoadText("Localization/strings_" + language);
        EXPECT_TRUE(table) << language;
        if (!table) return out;
        for (const auto& record : kelvan::ParseStringTable(*table).records)
            for (const auto& run : engine::ParseRichText(record.text).runs)
                for (char32_t c : backends::utf8::CodePoints(run.text))
                    out.insert(c);
        return out;
    }
    // The rich-text face of the language (a label that names none is drawn in the default) and
    // the plain-label face.
    std::vector<std::string> FacesOf(const std::string& language) {
        manager->SetCurrentLanguage(language);
        return {manager->isUsingDefaultFont ? std::string(backends::FontFiles::kDefaultRichFont)
                                            : manager->GetCurrentRichTextFont(),
                manager->isUsingDefaultFont ? std::string(backends::FontFiles::kDefaultPlainFont)
                                            : manager->GetCurrentPlainTextFont()};
    }
};

// Every character of every string table has a glyph of its own in each face the app would
// draw it in, and that glyph puts ink on the picture (no empty box, no blank).
TEST_F(GlyphCoverage, EveryFaceTheAppUsesDrawsEveryCharacterOfItsLanguage) {
    for (const char* language : kLanguages) {
        const std::set<char32_t> characters = CharactersOf(language);
        EXPECT_GT(characters.size(), 40u) << language << ": the table seems empty";
        for (const std::string& face : FacesOf(language)) {
            const backends::FontBytes& file = fonts.BytesFor(engine.resources(), face);
            EXPECT_TRUE(file) << face << " is missing: labels would fall back";
            const std::string fallback(backends::FontFiles::kFallbackFile);
            for (const int px : kPixelSizes) {
                std::unique_ptr<TTF_Font, FontDeleter> font(
                    file ? TTF_OpenFontRW(backends::RWFromBytes(*file), 1, px)
                         : TTF_OpenFont(fallback.c_str(), px));
                ASSERT_TRUE(font) << face;
                std::string missing, blank;
                for (const char32_t c : characters) {
                    if (c == '\n' || c == '\r' || c == '\t') continue;
                    if (!TTF_GlyphIsProvided32(font.get(), static_cast<Uint32>(c))) {
                        missing += " " + CodeText(c);
                        continue;
                    }
                    if (IsSpace(c)) continue;
                    SDL_Surface* s = TTF_RenderGlyph32_Blended(font.get(), static_cast<Uint32>(c),
                                                               SDL_Color{255, 255, 255, 255});
                    bool inked = false;
                    for (int y = 0; s && y < s->h && !inked; ++y) {
                        const auto* row = reinterpret_cast<const Uint32*>(
                            static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                        for (int x = 0; x < s->w && !inked; ++x)
                            inked = (row[x] >> 24) != 0;
                    }
                    SDL_FreeSurface(s);
                    if (!inked) blank += " " + CodeText(c);
                }
                const std::string where =
                    std::string(language) + " in " + face + " at " + std::to_string(px) + " px";
                EXPECT_EQ(missing, "") << where << ": no glyph for";
                EXPECT_EQ(blank, "") << where << ": nothing drawn for";
            }
        }
    }
}

}  // namespace
