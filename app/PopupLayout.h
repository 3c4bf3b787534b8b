#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace kelvan {

// Where the parts of a popup window go, so every popup reads alike: the title centred in the
// window's top band, a picture of the toy below it, a short text, then the buttons.
struct PopupLayout {
    engine::Vector2 headingPosition, headingSize;
    engine::Vector2 picturePosition, pictureSize;
    engine::Vector2 textPosition, textSize;
    float buttonRowY = 0;  // the centre of the first row of buttons

    static constexpr float kHeadingFontSize = 60;
    static constexpr float kTextFontSize = 42;
    static constexpr float kButtonHeight = 120;
    static constexpr float kButtonRowGap = 150;

    // The layout of a window of this size (centred coordinates) with rows of buttons at its
    // bottom; none leaves the whole middle to the picture and the text.
    static PopupLayout For(engine::Vector2 windowSize, int buttonRows = 1);
    // The same with the buttons laid out already, their area's top edge at buttonsTop.
    static PopupLayout Above(engine::Vector2 windowSize, float buttonsTop);
};

namespace PopupKit {

// The title label of a popup, centred in its band.
engine::Text& Heading(engine::GameObject& parent, std::string name, std::string key,
                      const PopupLayout& layout);
// The picture of a popup; never takes the pointer.
engine::Image& Picture(engine::GameObject& parent, std::string sprite, const PopupLayout& layout);
// The body text of a popup, in the plain readable face.
engine::Text& Text(engine::GameObject& parent, std::string name, std::string key,
                   const PopupLayout& layout);
// Puts a label laid out elsewhere (an instructions panel's) in the same plain face, shrinking
// from its size to fit its box; returns it.
engine::Text& ReadableFace(engine::Text& text);

}  // namespace PopupKit

}  // namespace kelvan
