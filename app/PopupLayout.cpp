#include "app/PopupLayout.h"

#include <algorithm>

#include "app/SceneKit.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizeRichText.h"

namespace kelvan {

namespace {

// The window picture's lighter top band: 56 to 236 of its 840 px height.
constexpr float kBandTop = 56.0f / 840.0f;
constexpr float kBandBottom = 236.0f / 840.0f;
constexpr float kSideMargin = 160;
constexpr float kBottomMargin = 50;
constexpr float kGap = 16;
// The pictures are drawn 880 by 560.
constexpr float kPictureAspect = 880.0f / 560.0f;
constexpr float kMinStackedPictureHeight = 220;

}  // namespace

PopupLayout PopupLayout::For(engine::Vector2 windowSize, int buttonRows) {
    const float bottom = -windowSize.y / 2 + kBottomMargin;
    if (buttonRows <= 0) return Above(windowSize, bottom);
    const float rows = static_cast<float>(buttonRows);
    const float firstRow = bottom + kButtonHeight / 2 + (rows - 1) * kButtonRowGap;
    PopupLayout layout = Above(windowSize, firstRow + kButtonHeight / 2);
    layout.buttonRowY = firstRow;
    return layout;
}

PopupLayout PopupLayout::Above(engine::Vector2 windowSize, float buttonsTop) {
    PopupLayout layout;
    const float top = windowSize.y / 2;
    const float bandTop = top - kBandTop * windowSize.y;
    const float bandBottom = top - kBandBottom * windowSize.y;
    layout.headingPosition = {0, (bandTop + bandBottom) / 2};
    layout.headingSize = {windowSize.x - kSideMargin, bandTop - bandBottom};
    layout.buttonRowY = buttonsTop - kButtonHeight / 2;

    const float textBottom = buttonsTop + kGap;
    const float free = bandBottom - kGap - textBottom;
    const float width = windowSize.x - kSideMargin;
    // Little height left (a window full of buttons): the picture goes left of the text.
    if (free * 0.6f < kMinStackedPictureHeight) {
        const float pictureHeight = std::min(free, width * 0.4f / kPictureAspect);
        const float pictureWidth = pictureHeight * kPictureAspect;
        const float middle = (bandBottom - kGap + textBottom) / 2;
        layout.pictureSize = {pictureWidth, pictureHeight};
        layout.picturePosition = {-width / 2 + pictureWidth / 2, middle};
        layout.textSize = {width - pictureWidth - kGap, free};
        layout.textPosition = {width / 2 - layout.textSize.x / 2, middle};
        return layout;
    }
    // Else the picture takes three fifths of the space between the band and the buttons, the
    // text the rest.
    const float pictureHeight = free * 0.6f;
    layout.pictureSize = {pictureHeight * kPictureAspect, pictureHeight};
    layout.picturePosition = {0, bandBottom - kGap - pictureHeight / 2};
    const float textTop = bandBottom - kGap - pictureHeight - kGap;
    layout.textSize = {width, textTop - textBottom};
    layout.textPosition = {0, (textTop + textBottom) / 2};
    return layout;
}

namespace PopupKit {

engine::Text& Heading(engine::GameObject& parent, std::string name, std::string key,
                      const PopupLayout& layout) {
    auto& text = SceneKit::Label(parent, std::move(name), std::move(key), layout.headingPosition,
                                 layout.headingSize, PopupLayout::kHeadingFontSize);
    text.enableAutoSizing = true;
    text.fontSizeMax = PopupLayout::kHeadingFontSize;
    return text;
}

engine::Image& Picture(engine::GameObject& parent, std::string sprite, const PopupLayout& layout) {
    auto& picture = SceneKit::Image(parent, "Picture", std::move(sprite), layout.picturePosition,
                                    layout.pictureSize);
    picture.raycastTarget = false;
    return picture;
}

engine::Text& Text(engine::GameObject& parent, std::string name, std::string key,
                   const PopupLayout& layout) {
    return ReadableFace(SceneKit::Label(parent, std::move(name), std::move(key),
                                        layout.textPosition, layout.textSize,
                                        PopupLayout::kTextFontSize));
}

engine::Text& ReadableFace(engine::Text& text) {
    text.font = std::string(LocalizationManager::PLAIN_TEXT_FONT);
    text.enableAutoSizing = true;
    text.fontSizeMax = text.fontSize;
    if (auto* localize = text.gameObject().GetComponent<LocalizeRichText>())
        localize->keepFont = true;
    return text;
}

}  // namespace PopupKit

}  // namespace kelvan
