#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Screen;

// Makes a root object a screen-space canvas: it covers the whole screen, drawn above the
// canvases of lower sortingOrder, and scales its content with the screen size.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
    // The layout size the content was made for; zero keeps one unit per pixel.
    Vector2 referenceResolution{};
    enum class ScreenMatchMode {
        // Scales with the screen width, its height or a blend of both (matchWidthOrHeight).
        MatchWidthOrHeight,
        // The whole reference layout fits the screen; the longer side gets more room.
        Expand,
    };
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 scales with the screen width, 1 with its height, in between a blend of both.
    float matchWidthOrHeight = 0.0f;

    float ScaleFactor(const Screen& screen) const;
};

}  // namespace engine
