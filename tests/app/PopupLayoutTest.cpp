#include <gtest/gtest.h>

#include "app/PopupLayout.h"

namespace {

using engine::Vector2;
using kelvan::PopupLayout;

struct Box {
    float left, right, bottom, top;
};

Box BoxOf(Vector2 position, Vector2 size) {
    return {position.x - size.x / 2, position.x + size.x / 2, position.y - size.y / 2,
            position.y + size.y / 2};
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}

bool Apart(const Box& a, const Box& b) {
    return a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
}

struct LayoutCase {
    const char* name;
    Vector2 window;
    int rows;          // rows of buttons; -1: laid out above buttonsTop
    float buttonsTop;  // with rows -1
};

const LayoutCase kCases[] = {
    {"MessageWindow", {1400, 880}, 1, 0},
    {"SearchingWindowWithoutButtons", {1400, 860}, 0, 0},
    {"MenuWindow", {1300, 820}, 1, 0},
    {"TwoRows", {1400, 900}, 2, 0},
    {"FourButtonsAboveTheirRows", {1600, 900}, -1, -40},
};

class PopupLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

// The title sits in the middle of the window's top band, and title, picture, text and buttons
// lie inside the window without touching one another.
TEST_P(PopupLayoutCases, PartsStayInsideTheWindowAndApart) {
    const LayoutCase& c = GetParam();
    const PopupLayout layout = c.rows < 0 ? PopupLayout::Above(c.window, c.buttonsTop)
                                          : PopupLayout::For(c.window, c.rows);
    const Box window = BoxOf({0, 0}, c.window);
    const Box heading = BoxOf(layout.headingPosition, layout.headingSize);
    const Box picture = BoxOf(layout.picturePosition, layout.pictureSize);
    const Box text = BoxOf(layout.textPosition, layout.textSize);
    // The window picture's band runs from 56 to 236 of its 840 px height.
    const float bandMiddle = c.window.y / 2 - (56.0f + 236.0f) / 2 / 840.0f * c.window.y;
    EXPECT_NEAR(layout.headingPosition.y, bandMiddle, 1.0f);
    EXPECT_GT(layout.pictureSize.y, 150.0f) << "the picture is too small to read";
    EXPECT_GT(layout.textSize.y, 90.0f) << "no room for two lines of text";
    for (const Box* part : {&heading, &picture, &text})
        EXPECT_TRUE(Inside(*part, window));
    EXPECT_TRUE(Apart(heading, picture));
    EXPECT_TRUE(Apart(heading, text));
    EXPECT_TRUE(Apart(picture, text));
    if (c.rows != 0) {
        const float buttonsTop =
            c.rows < 0 ? c.buttonsTop : layout.buttonRowY + PopupLayout::kButtonHeight / 2;
        EXPECT_GE(text.bottom, buttonsTop);
        EXPECT_GE(picture.bottom, buttonsTop);
    }
    if (c.rows > 0) {
        const float lowestRow =
            layout.buttonRowY - static_cast<float>(c.rows - 1) * PopupLayout::kButtonRowGap;
        EXPECT_GE(lowestRow - PopupLayout::kButtonHeight / 2, window.bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PopupLayoutCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
