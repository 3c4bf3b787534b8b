#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "backends/sdl/RichTextLayout.h"
#include "backends/sdl/TextComposer.h"
#include "engine/ui/RichTextMarkup.h"

namespace sdltest {
namespace {

constexpr const char* kDisplayFace = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";

// Lays out and composes single-line texts in the display face, as the renderer does.
struct Composer : ::testing::Test {
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    std::map<std::tuple<int, bool, int>, std::unique_ptr<TTF_Font, FontDeleter>> fonts;

    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override {
        fonts.clear();
        TTF_Quit();
    }
    TTF_Font* Font(int px, bool bold, int outline) {
        auto& font = fonts[{px, bold, outline}];
        if (!font) {
            font.reset(TTF_OpenFont(kDisplayFace, px));
            if (font && bold) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
            if (font && outline > 0) TTF_SetFontOutline(font.get(), outline);
        }
        return font.get();
    }
    backends::ComposedText Compose(const std::string& text, int px,
                                   const backends::GlowMaterial* material) {
        backends::TextLayoutOptions options;
        options.pixelSize = px;
        options.boxWidth = 2000;
        options.boxHeight = 400;
        const backends::TextLayout layout =
            backends::LayOutRichText(engine::ParseRichText(text), options,
                                     [&](int size, bool bold) { return Font(size, bold, 0); });
        return backends::ComposeText(layout, material, [&](int size, bool bold, int outline) {
            return Font(size, bold, outline);
        });
    }
};

// The lowest and highest rows (from the box's top) with a pixel of at least this alpha.
struct Rows {
    int top = 0, bottom = -1;
};
Rows LitRows(const backends::ComposedText& text, Uint8 alpha) {
    Rows rows{text.surface->h, -1};
    const SDL_Surface& s = *text.surface;
    for (int y = 0; y < s.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if ((row[x] >> 24) >= alpha) {
                rows.top = std::min(rows.top, y + text.y);
                rows.bottom = std::max(rows.bottom, y + text.y);
            }
    }
    return rows;
}

int InkBottom(const backends::ComposedText& text) {
    return text.ink.y + text.ink.h;
}

// Words with an accented capital sit on the same baseline as the same words without accents,
// at every size, with and without glow; the accents show whole above the letters.
TEST_F(Composer, AccentedCapitalsKeepTheBaselineOfTheirWord) {
    const backends::GlowMaterial glow{{63, 169, 255, 255}, false, {{20, 50}, {8, 150}, {3, 255}}};
    const std::tuple<const char*, const char*> words[] = {
        {"DRUCK", "DR\u00DCCK"}, {"GERAT", "GER\u00C4T"},        {"OFFNEN", "\u00D6FFNEN"},
        {"FUR", "F\u00DCR"},     {"Druck", "Dr\u00FCck"},        {"ETE", "\u00C9T\u00C9"},
        {"A LA", "\u00C0 LA"},   {"Gerat ein", "Ger\u00E4t ein"}};
    for (const int px : {24, 44, 56, 96}) {
        for (const backends::GlowMaterial* material :
             {static_cast<const backends::GlowMaterial*>(nullptr), &glow}) {
            for (const auto& [plain, accented] : words) {
                SCOPED_TRACE(std::string(accented) + " at " + std::to_string(px) + " px" +
                             (material ? " with glow" : ""));
                const auto a = Compose(plain, px, material);
                const auto b = Compose(accented, px, material);
                ASSERT_TRUE(a.surface && b.surface);
                EXPECT_EQ(InkBottom(b), InkBottom(a)) << "the glyphs' baseline moved";
                EXPECT_LT(b.ink.y, a.ink.y) << "the accents rise above the letters";
                const Rows drawn = LitRows(b, 1);
                EXPECT_GT(drawn.top, b.y) << "the accents or their glow are cut at the top";
                EXPECT_EQ(drawn.bottom, LitRows(a, 1).bottom) << "the glow's baseline moved";
            }
        }
    }
}

}  // namespace
}  // namespace sdltest
