#include "settings/VerticalStack.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace kelvan {

void VerticalStack::Layout() {
    engine::GameObject& stack = gameObject();
    float y = padding;
    for (std::size_t i = 0; i < stack.childCount(); ++i) {
        engine::GameObject& child = *stack.GetChild(i);
        if (!child.activeSelf()) continue;
        auto& rect = child.rectTransform();
        rect.anchorMin.y = rect.anchorMax.y = 1;
        rect.pivot.y = 1;
        rect.anchoredPosition.y = -y;
        y += rect.sizeDelta.y * rect.localScale.y + spacing;
    }
    stack.rectTransform().sizeDelta.y = y - spacing + 2 * padding;
}

float VerticalStack::TopOf(const engine::GameObject& child) {
    return -child.rectTransform().anchoredPosition.y;
}

void FitHeightToText::Fit() {
    const engine::Text* label = gameObject().GetComponentInChildren<engine::Text>(true);
    if (!label) return;
    // Once drawn, the text's own height counts; until then (and without a renderer) a guess.
    const float drawn = label->preferredHeight;
    if (once_ && label->text == fitted_ && (drawn <= 0 || drawn == drawnFitted_)) return;
    auto& rect = label->gameObject().rectTransform();
    float height = 0;
    if (label->text != fitted_ || drawn <= 0) {
        // Bullets indent their lines; the guess leaves room for that.
        height = EstimateTextHeight(label->text, label->fontSize, rect.sizeDelta.x * 0.92f);
    } else {
        // Room above the first line and below the last for accents and descenders.
        height = drawn + label->fontSize * 0.6f;
    }
    once_ = true;
    fitted_ = label->text;
    drawnFitted_ = drawn;
    height = std::max(minHeight, height);
    rect.sizeDelta.y = height;
    gameObject().rectTransform().sizeDelta.y = height;
}

float EstimateTextHeight(std::string_view text, float fontSize, float width) {
    // Average glyph width of the app's fonts, with room to spare for long words.
    const float charsPerLine = std::max(1.0f, width / (fontSize * 0.5f));
    int lines = 0;
    std::size_t count = 0;
    bool inTag = false;
    const auto endLine = [&] {
        lines += std::max(1, static_cast<int>(std::ceil(static_cast<float>(count) / charsPerLine)));
        count = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') inTag = true;
        if (!inTag) {
            if (c == '\n') {
                endLine();
                continue;
            }
            // One per character, not per byte of its UTF-8 form.
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
        }
        if (c == '>') inTag = false;
    }
    endLine();
    return static_cast<float>(lines) * fontSize * 1.3f + fontSize * 0.5f;
}

}  // namespace kelvan
