/*
 * Sets a label's height from its text and width, on Awake and when the rectangle's size differs
 * from the one last laid out. The height comes from the measure installed for the engine, or from
 * EstimatedHeight if there is none. A changed text alone starts no layout; that takes a call to
 * UpdateLayout.
 */
#include "core/utils/UITextAutoSizer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace Corvax::Utils::UI {

namespace {

struct Measures {
    UITextAutoSizer::HeightMeasure measure;
};

// Characters that start a new UTF-8 code point.
std::size_t CodePoints(const std::string& text, std::size_t from, std::size_t to) {
    std::size_t count = 0;
    for (std::size_t i = from; i < to; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

void UITextAutoSizer::SetHeightMeasure(engine::Engine& engine, HeightMeasure measure) {
    engine.ClassWide<Measures>().measure = std::move(measure);
}

float UITextAutoSizer::EstimatedHeight(const engine::Text& text, float width) {
    // A generous average glyph width and line height, so the estimate is never too short.
    const float glyph = text.fontSize * 0.6f;
    // At font size 20 a glyph counts as 12 wide, so a width of 100 holds 8 per line; 20 characters
    // take 3 lines, a height of 81.
    const float perLine = std::max(1.0f, std::floor(std::max(width, glyph) / glyph));
    float lines = 0;
    std::size_t start = 0;
    const std::string& s = text.text;
    // An empty text, or the part after a final line break, still gets a pass and counts as one
    // line.
    while (start <= s.size()) {
        std::size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        const auto chars = static_cast<float>(CodePoints(s, start, end));
        lines += std::max(1.0f, std::ceil(chars / perLine));
        start = end + 1;
    }
    return lines * text.fontSize * 1.35f;
}

void UITextAutoSizer::Awake() {
    UpdateLayout();
}

void UITextAutoSizer::LateUpdate() {
    if (rectTransform().sizeDelta != lastSize_) UpdateLayout();
}

void UITextAutoSizer::UpdateLayout() {
    const engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    auto& rect = rectTransform();
    const auto& measure = engine().ClassWide<Measures>().measure;
    const float width = rect.sizeDelta.x;
    rect.sizeDelta.y = measure ? measure(*text, width) : EstimatedHeight(*text, width);
    // Stored after the height is written, or LateUpdate would take that change for a new one.
    lastSize_ = rect.sizeDelta;
}

}  // namespace Corvax::Utils::UI
