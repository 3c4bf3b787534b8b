#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One stretch of a rich text with a single style: plain text, or the bullet sprite.
struct RichTextRun {
    std::string text;  // UTF-8; may hold line feeds
    bool bullet = false;
    bool bold = false;
    bool superscript = false;
    bool hasColor = false;
    std::uint32_t color = 0xFFFFFFFFu;  // 0xRRGGBBAA when hasColor
    int link = -1;                      // index into RichText::linkIds, or -1
    float indent = 0.0f;                // in label units, or percent of the width
    bool indentPercent = false;
    friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

// A rich text cut into styled runs, with the ids of its links in order of appearance.
struct RichText {
    std::vector<RichTextRun> runs;
    std::vector<std::string> linkIds;
};

// Reads the markup subset the app writes: <b>, <sup>, <color=#RRGGBB[AA]>, <indent=N[%]>,
// <sprite=N>, <link="id"> and their closing tags. Anything else that looks like a tag stays
// as text; a tag that is never closed simply lasts to the end.
RichText ParseRichText(std::string_view markup);

// The link ids of a markup text, in order.
std::vector<std::string> RichTextLinkIds(std::string_view markup);

}  // namespace engine
