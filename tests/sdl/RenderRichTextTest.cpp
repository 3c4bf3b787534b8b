#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "RenderFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "tests/support/AssetFolders.h"
#include "tests/support/TempFolder.h"

namespace sdltest {
namespace {

using Pixel = Uint32;

struct RichTextFixture : RenderFixture {
    engine::Text& MakeLabel(const std::string& text, engine::Vector2 size, engine::Vector2 at,
                            float fontSize = 24) {
        auto& object = engine.CreateObject("Label", &canvas);
        object.rectTransform().sizeDelta = size;
        object.rectTransform().anchoredPosition = at;
        auto& label = object.AddComponent<engine::Text>();
        label.text = text;
        label.fontSize = fontSize;
        return label;
    }
    // The pixel at window coordinates (origin top left), as 0xRRGGBB.
    Pixel WindowPixel(int x, int y) const { return PixelAt(x, kHeight - 1 - y); }
    // Pixels of the window rectangle (origin top left) that match.
    int Count(SDL_Rect r, const std::function<bool(Pixel)>& match) const {
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(kHeight, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(kWidth, r.x + r.w); ++x)
                n += match(WindowPixel(x, y)) ? 1 : 0;
        return n;
    }
    int CountOutside(SDL_Rect r, const std::function<bool(Pixel)>& match) const {
        return Count({0, 0, kWidth, kHeight}, match) - Count(r, match);
    }
    const backends::DrawnText& OnlyDrawnText() const {
        EXPECT_EQ(renderer.drawnTexts().size(), 1u);
        return renderer.drawnTexts().front();
    }
};

bool Lit(Pixel p) {
    return p != kBlackPixel;
}
int R(Pixel p) {
    return static_cast<int>(p >> 16 & 0xFF);
}
int G(Pixel p) {
    return static_cast<int>(p >> 8 & 0xFF);
}
int B(Pixel p) {
    return static_cast<int>(p & 0xFF);
}
bool Reddish(Pixel p) {
    return R(p) > 150 && G(p) < 60 && B(p) < 60;
}
bool Greenish(Pixel p) {
    return G(p) > 150 && R(p) < 60 && B(p) < 60;
}
bool Magentaish(Pixel p) {
    return R(p) > 40 && B(p) > 40 && G(p) < 20 && std::abs(R(p) - B(p)) < 30;
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

TEST_F(RichTextFixture, DrawnTextReportsTheLabelsBoxAndInk) {
    MakeLabel("HELLO", {120, 40}, {-60, 40});
    DrawFrame();
    const auto& drawn = OnlyDrawnText();
    EXPECT_EQ(drawn.path, "Canvas/Label");
    // The rect spans x 40..160 and y 140..180 up from the bottom: 60..100 down from the top.
    EXPECT_EQ(drawn.box.x, 40);
    EXPECT_EQ(drawn.box.y, 60);
    EXPECT_EQ(drawn.box.w, 120);
    EXPECT_EQ(drawn.box.h, 40);
    EXPECT_TRUE(drawn.fits);
    EXPECT_TRUE(Inside(drawn.ink, drawn.box));
    EXPECT_GT(drawn.ink.w, 20);
    EXPECT_EQ(CountOutside(drawn.ink, Lit), 0);
}

TEST_F(RichTextFixture, WrappedRichTextStaysInsideItsBox) {
    MakeLabel("<b>One</b> two <color=#FF0000>three</color> four<sup>2</sup> five six seven eight",
              {140, 200}, {0, 0});
    DrawFrame();
    const auto& drawn = OnlyDrawnText();
    EXPECT_TRUE(drawn.fits);
    EXPECT_TRUE(Inside(drawn.ink, drawn.box));
    EXPECT_GT(drawn.ink.h, 60) << "several lines";
    EXPECT_EQ(CountOutside(drawn.box, Lit), 0);
}

TEST_F(RichTextFixture, AWordWiderThanTheBoxBreaksInsideIt) {
    MakeLabel("ABCDEFGHIJKLMNOPQRSTUVWXYZ", {80, 200}, {0, 0});
    DrawFrame();
    EXPECT_EQ(CountOutside(OnlyDrawnText().box, Lit), 0);
}

TEST_F(RichTextFixture, TextTallerThanItsBoxDoesNotFit) {
    MakeLabel("one two three four five six seven eight nine ten", {80, 30}, {0, 0});
    DrawFrame();
    EXPECT_FALSE(OnlyDrawnText().fits);
}

TEST_F(RichTextFixture, AutoSizedLabelShrinksUntilItFits) {
    auto& label = MakeLabel("one two three four five six", {160, 60}, {0, 0});
    label.fontSizeMax = 60;
    DrawFrame();
    ASSERT_FALSE(OnlyDrawnText().fits) << "at the largest size it cannot fit";
    label.fontSize = 60;
    label.enableAutoSizing = true;
    DrawFrame();
    const auto& drawn = OnlyDrawnText();
    EXPECT_TRUE(drawn.fits);
    EXPECT_TRUE(Inside(drawn.ink, drawn.box));
    EXPECT_GT(drawn.ink.h, 20) << "shrunk no further than needed";
}

TEST_F(RichTextFixture, ColourTagColoursOnlyItsOwnPixels) {
    MakeLabel("WWW <color=#00FF00>WWW</color>", {300, 60}, {0, 0}, 30);
    DrawFrame();
    const SDL_Rect box = OnlyDrawnText().ink;
    const SDL_Rect left{box.x, box.y, box.w / 3, box.h};
    const SDL_Rect right{box.x + box.w * 2 / 3, box.y, box.w / 3, box.h};
    EXPECT_EQ(Count(left, Greenish), 0);
    EXPECT_GT(Count(left, [](Pixel p) { return p == 0xFFFFFFu; }), 10);
    EXPECT_GT(Count(right, [](Pixel p) { return p == 0x00FF00u; }), 10);
}

TEST_F(RichTextFixture, LabelColourTintsTextWithoutAColourTag) {
    auto& label = MakeLabel("WWW", {200, 60}, {0, 0}, 30);
    label.color = kRed;
    DrawFrame();
    EXPECT_GT(Count(OnlyDrawnText().ink, [](Pixel p) { return p == kRedPixel; }), 10);
}

TEST_F(RichTextFixture, BulletSpriteDrawsADotInTheTextColour) {
    auto& label = MakeLabel("<sprite=0>", {200, 60}, {0, 0}, 40);
    label.color = kRed;
    DrawFrame();
    EXPECT_GT(Count({0, 0, kWidth, kHeight}, Reddish), 20);
}

TEST_F(RichTextFixture, BoldTextIsWiderThanRegular) {
    auto& label = MakeLabel("MMMMMM", {300, 60}, {0, 0}, 30);
    DrawFrame();
    const int regular = OnlyDrawnText().ink.w;
    label.text = "<b>MMMMMM</b>";
    DrawFrame();
    EXPECT_GT(OnlyDrawnText().ink.w, regular);
}

TEST_F(RichTextFixture, SuperscriptSitsHigherThanTheLine) {
    auto& label = MakeLabel("x", {200, 60}, {0, 0}, 30);
    label.alignment = engine::Text::Alignment::MiddleLeft;
    DrawFrame();
    const SDL_Rect plain = OnlyDrawnText().ink;
    label.text = "x<sup>x</sup>";
    DrawFrame();
    const SDL_Rect raised = OnlyDrawnText().ink;
    EXPECT_LT(raised.y, plain.y);
}

TEST_F(RichTextFixture, IndentMovesTheTextAndTheLinesAfterIt) {
    auto& label = MakeLabel("<indent=50%>one two three four", {200, 200}, {0, 0});
    label.alignment = engine::Text::Alignment::UpperLeft;
    DrawFrame();
    const auto& drawn = OnlyDrawnText();
    EXPECT_GE(drawn.ink.x, drawn.box.x + drawn.box.w / 2 - 1);
    EXPECT_GT(drawn.ink.h, 40) << "wrapped within the indented part";
}

// A label with a glow material from a resource folder made for the test.
struct GlowFixture : RichTextFixture {
    testsupport::TempFolder assets;
    GlowFixture() {
        std::filesystem::create_directories(assets / "Fonts");
        std::ofstream(assets / "Fonts/Test GLOW.json")
            << R"({"glow": "#FF00FF", "passes": [{"outline": 20, "alpha": 90}, {"outline": 8, "alpha": 255}]})";
        std::ofstream(assets / "Fonts/Broken GLOW.json") << "{\"glow\": 12, ";
        testsupport::UseAssetFolders(engine.resources(), {assets.Path()});
    }
};

TEST_F(GlowFixture, GlowMaterialPutsGlowColouredPixelsAroundTheGlyphs) {
    auto& label = MakeLabel("GLOW", {240, 80}, {0, 0}, 40);
    label.fontMaterial = "Fonts/Test GLOW";
    DrawFrame();
    const SDL_Rect ink = OnlyDrawnText().ink;
    EXPECT_GT(CountOutside(ink, Magentaish), 50) << "glow spreads past the glyphs";
    EXPECT_GT(Count(ink, [](Pixel p) { return p == 0xFFFFFFu; }), 50) << "glyphs drawn over it";
}

TEST_F(GlowFixture, WithoutAMaterialThereIsNoGlow) {
    MakeLabel("GLOW", {240, 80}, {0, 0}, 40);
    DrawFrame();
    EXPECT_EQ(Count({0, 0, kWidth, kHeight}, Magentaish), 0);
    EXPECT_EQ(CountOutside(OnlyDrawnText().ink, Lit), 0);
}

TEST_F(GlowFixture, MissingOrBrokenMaterialDrawsThePlainText) {
    for (const char* material : {"Fonts/Broken GLOW", "Fonts/Absent GLOW"}) {
        auto& label = MakeLabel("GLOW", {240, 80}, {0, 0}, 40);
        label.fontMaterial = material;
        DrawFrame();
        EXPECT_EQ(Count({0, 0, kWidth, kHeight}, Magentaish), 0) << material;
        EXPECT_GT(Count({0, 0, kWidth, kHeight}, Lit), 50) << material;
        label.gameObject().SetActive(false);
    }
}

TEST_F(GlowFixture, FontsComeFromTheResourcesAndAMissingOneFallsBack) {
    std::filesystem::copy_file("/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf",
                               assets / "Fonts/Narrow.otf");
    auto& label = MakeLabel("MMMMMM", {300, 80}, {0, 0}, 40);
    label.font = "Fonts/Narrow";
    DrawFrame();
    const int narrow = OnlyDrawnText().ink.w;
    label.font = "Fonts/Nowhere";
    DrawFrame();
    label.fontSize = 30;
    DrawFrame();
    label.fontSize = 40;
    DrawFrame();
    EXPECT_GT(OnlyDrawnText().ink.w, narrow * 5 / 4) << "the wide fallback face";
    const auto& missing = engine.resources().missing();
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "Fonts/Nowhere"), 1);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "Fonts/Narrow"), 0);
}

TEST_F(RichTextFixture, LinkBoxesCoverTheLinksGlyphsAndAreHit) {
    auto& label = MakeLabel("read <link=\"terms\">TERMS</link> now", {300, 60}, {0, 0}, 30);
    DrawFrame();
    ASSERT_EQ(label.linkBoxes.size(), 1u);
    const engine::Rect box = label.linkBoxes[0].screenRect;
    const SDL_Rect window{static_cast<int>(box.x), kHeight - static_cast<int>(box.y + box.height),
                          static_cast<int>(box.width), static_cast<int>(box.height)};
    EXPECT_GT(Count(window, Lit), 30) << "the link's glyphs lie in its box";
    EXPECT_LT(box.width, OnlyDrawnText().ink.w * 0.7f) << "only the link's words";
    const int hit = engine::FindIntersectingLink(label, box.Center());
    EXPECT_EQ(hit, 0);
    EXPECT_EQ(engine::LinkId(label, hit), "terms");
    EXPECT_EQ(engine::FindIntersectingLink(label, {box.x - 30, box.Center().y}), -1);
    EXPECT_EQ(engine::FindIntersectingLink(label, {box.Center().x, box.y + box.height + 20}), -1);
    EXPECT_EQ(engine::LinkId(label, -1), "");
    EXPECT_EQ(engine::LinkId(label, 1), "");
}

TEST_F(RichTextFixture, ALinkBrokenOverTwoLinesHasABoxOnEach) {
    auto& label = MakeLabel("<link=long>one two three four five</link> <link=next>six</link>",
                            {100, 200}, {0, 0});
    DrawFrame();
    int first = 0, second = 0;
    for (const auto& box : label.linkBoxes)
        (box.link == 0 ? first : second) += 1;
    EXPECT_GE(first, 2);
    EXPECT_EQ(second, 1);
    for (const auto& box : label.linkBoxes)
        EXPECT_EQ(engine::FindIntersectingLink(label, box.screenRect.Center()), box.link);
}

TEST(TextLinks, ALabelNeverDrawnHasNoBoxesButKnowsItsLinks) {
    engine::Text label;
    label.text = "<link=a>A</link> <link=b>B</link>";
    EXPECT_EQ(engine::FindIntersectingLink(label, {0, 0}), -1);
    EXPECT_EQ(engine::LinkId(label, 1), "b");
    label.richText = false;
    EXPECT_EQ(engine::LinkId(label, 1), "") << "a plain label shows its markup as text";
}

TEST_F(RichTextFixture, UnchangedLabelIsLaidOutOnce) {
    MakeLabel("<b>steady</b> text", {200, 60}, {0, 0});
    DrawFrame();
    const int after = renderer.textLayoutCount();
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(renderer.textLayoutCount(), after);
}

}  // namespace
}  // namespace sdltest
