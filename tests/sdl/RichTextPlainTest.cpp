#include <gtest/gtest.h>

#include <string>

#include "backends/sdl/RichTextPlain.h"

namespace sdltest {
namespace {

struct PlainCase {
    const char* markup;
    const char* plain;
};

class RichTextPlainCases : public ::testing::TestWithParam<PlainCase> {};

TEST_P(RichTextPlainCases, DropsStyleTagsAndKeepsTheRest) {
    EXPECT_EQ(backends::RichTextPlain(GetParam().markup), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextPlainCases,
    ::testing::Values(PlainCase{"plain", "plain"}, PlainCase{"", ""},
                      PlainCase{"<b>Bold</b> move", "Bold move"},
                      PlainCase{"<indent=5%>Step</indent>", "Step"},
                      PlainCase{"x<sup>2</sup>", "x2"},
                      PlainCase{"<color=#FF0000>red</color>", "red"},
                      PlainCase{"<sprite=3> Charge", "\u2022 Charge"},
                      PlainCase{"<link=\"terms\">Terms</link>", "Terms"},
                      PlainCase{"a < b and c > d", "a < b and c > d"},
                      PlainCase{"<unknown>kept", "<unknown>kept"},
                      PlainCase{"open <b never closed", "open <b never closed"},
                      PlainCase{"<b><color=#fff><sprite=1></color></b>", "\u2022"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace sdltest
