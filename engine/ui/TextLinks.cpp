/*
 * Hit-tests links against the boxes from the last drawing and resolves an index to its id by
 * parsing the current text again.
 */
#include "engine/ui/TextLinks.h"

#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Text.h"

namespace engine {

int FindIntersectingLink(const Text& text, Vector2 screenPoint) {
    for (const TextLinkBox& box : text.linkBoxes)
        if (box.link >= 0 && box.screenRect.Contains(screenPoint)) return box.link;
    return -1;
}

std::string LinkId(const Text& text, int index) {
    if (index < 0 || !text.richText) return {};
    auto ids = RichTextLinkIds(text.text);
    // The text may have changed since the boxes were drawn.
    if (static_cast<std::size_t>(index) >= ids.size()) return {};
    return std::move(ids[static_cast<std::size_t>(index)]);
}

}  // namespace engine
