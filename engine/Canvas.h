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
    // 0 scales with the screen width, 1 with its height, in between a blend of both.
    float matchWidthOrHeight = 0.0f;

    float ScaleFactor(const Screen& screen) const;
};

}  // namespace engine
