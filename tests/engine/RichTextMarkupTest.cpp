#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/ui/RichTextMarkup.h"

namespace sdltest {
namespace {

// One run per bracket: its style marks, then its text ("•" for the bullet).
std::string Describe(const engine::RichText& text) {
    std::string out;
    for (const auto& run : text.runs) {
        out += '[';
        if (run.bold) out += 'b';
        if (run.superscript) out += '^';
        if (run.hasColor) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "#%08X", static_cast<unsigned>(run.color));
            out += hex;
        }
        if (run.link >= 0) {
            out += 'L';
            out += std::to_string(run.link);
        }
        if (run.indent != 0) {
            out += 'i';
            out += std::to_string(static_cast<int>(run.indent));
            if (run.indentPercent) out += '%';
        }
        out += ':';
        out += run.bullet ? "\u2022" : run.text;
        out += ']';
    }
    return out;
}

struct MarkupCase {
    const char* name;
    const char* markup;
    const char* runs;
};

class RichTextMarkupCases : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextMarkupCases, CutsTheTextIntoStyledRuns) {
    EXPECT_EQ(Describe(engine::ParseRichText(GetParam().markup)), GetParam().runs)
        << GetParam().markup;
}

INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextMarkupCases,
    ::testing::Values(
        MarkupCase{"Plain", "plain text", "[:plain text]"}, MarkupCase{"Empty", "", ""},
        MarkupCase{"Bold", "<b>Bold</b> move", "[b:Bold][: move]"},
        MarkupCase{"BoldInUpperCase", "<B>Up</B>", "[b:Up]"},
        MarkupCase{"NestedBoldEndsAtTheOuterClose", "<b>a<b>b</b>c</b>d", "[b:abc][:d]"},
        MarkupCase{"Colour", "<color=#FF0000>red</color>", "[#FF0000FF:red]"},
        MarkupCase{"ColourWithAlpha", "<color=#11223344>x", "[#11223344:x]"},
        MarkupCase{"ShortColour", "<color=#0F0>g", "[#00FF00FF:g]"},
        MarkupCase{"QuotedColour", "<color=\"#0000FF\">b", "[#0000FFFF:b]"},
        MarkupCase{"NamedColour", "<color=yellow>y", "[#FFFF00FF:y]"},
        MarkupCase{"ColoursNest", "<color=#FF0000>r<color=#00FF00>g</color>r</color>",
                   "[#FF0000FF:r][#00FF00FF:g][#FF0000FF:r]"},
        MarkupCase{"Superscript", "x<sup>2</sup>", "[:x][^:2]"},
        MarkupCase{"IndentInUnits", "<indent=30.0>Step", "[i30:Step]"},
        MarkupCase{"IndentInPercent", "<indent=5%>Step</indent> end", "[i5%:Step][: end]"},
        MarkupCase{"BulletSpriteThenIndent", "<sprite=0><indent=30.0>Charge",
                   "[:\u2022][i30:Charge]"},
        MarkupCase{"TwoBulletsInARow", "<sprite=0><sprite=0>", "[:\u2022][:\u2022]"},
        MarkupCase{"QuotedLink", "<link=\"terms\">Terms</link> ok", "[L0:Terms][: ok]"},
        MarkupCase{"BareLinkAndSecondLink", "<link=a>A</link><link=b>B</link>", "[L0:A][L1:B]"},
        MarkupCase{"LinkInsideBold", "<b><link=x>X</link></b>", "[bL0:X]"},
        MarkupCase{"ComparisonsStayText", "a < b and c > d", "[:a < b and c > d]"},
        MarkupCase{"UnknownTagStays", "<unknown>kept", "[:<unknown>kept]"},
        MarkupCase{"UnclosedAngleStays", "open <b never closed", "[:open <b never closed]"},
        MarkupCase{"BoldNeverClosedLastsToTheEnd", "<b>to the end", "[b:to the end]"},
        MarkupCase{"StrayCloseIsDropped", "</b>stray</color></link>", "[:stray]"},
        MarkupCase{"BadColourStays", "<color=#GG0000>x", "[:<color=#GG0000>x]"},
        MarkupCase{"ColourOfWrongLengthStays", "<color=#12345>x", "[:<color=#12345>x]"},
        MarkupCase{"BadIndentStays", "<indent=wide>x", "[:<indent=wide>x]"},
        MarkupCase{"NegativeIndentStays", "<indent=-4>x", "[:<indent=-4>x]"},
        MarkupCase{"SpriteByNameStays", "<sprite=star>", "[:<sprite=star>]"},
        MarkupCase{"LinkWithoutIdStays", "<link>x</link>", "[:<link>x]"},
        MarkupCase{"ClosingTagWithValueStays", "</b=1>x", "[:</b=1>x]"},
        MarkupCase{"AngleBeforeATag", "<<b>>", "[:<][b:>]"},
        MarkupCase{"LineBreaksStayInTheRun", "one\ntwo", "[:one\ntwo]"},
        MarkupCase{"AccentsPassThrough", "<b>\u00E9t\u00E9</b>\u2122",
                   "[b:\u00E9t\u00E9][:\u2122]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextMarkup, ListsLinkIdsInOrder) {
    const auto ids =
        engine::RichTextLinkIds("<link=\"terms\">T</link> and <link='privacy'>P</link> <link=x>");
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], "terms");
    EXPECT_EQ(ids[1], "privacy");
    EXPECT_EQ(ids[2], "x");
}

// Inputs glued from tag pieces and stray bytes: whatever comes, runs stay consistent.
TEST(RichTextMarkup, ArbitraryInputGivesConsistentRuns) {
    static const char* const kPieces[] = {"<",      ">",        "/",    "b",        "=",      "#",
                                          "FF",     "color",    "link", "\"",       "sup",    "%",
                                          "indent", "sprite=0", "<b>",  "</b>",     "x",      " ",
                                          "\n",     "\xE2\x80", "\xFF", "<link=q>", "</link>"};
    std::mt19937 random(12345);
    for (int i = 0; i < 3000; ++i) {
        std::string markup;
        const int count = static_cast<int>(random() % 24);
        for (int p = 0; p < count; ++p)
            markup += kPieces[random() % std::size(kPieces)];
        const auto parsed = engine::ParseRichText(markup);
        std::size_t textBytes = 0;
        for (const auto& run : parsed.runs) {
            EXPECT_LT(run.link, static_cast<int>(parsed.linkIds.size())) << markup;
            EXPECT_TRUE(!run.bullet || run.text.empty()) << markup;
            EXPECT_TRUE(run.bullet || !run.text.empty()) << markup;
            textBytes += run.text.size();
        }
        EXPECT_LE(textBytes, markup.size()) << markup;
    }
}

}  // namespace
}  // namespace sdltest
