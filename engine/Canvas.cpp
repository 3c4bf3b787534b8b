#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"

namespace engine {

float Canvas::ScaleFactor(const Screen& screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 ||
        screen.height <= 0)
        return 1.0f;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.width / referenceResolution.x,
                        screen.height / referenceResolution.y);
    const float logWidth = std::log2(screen.width / referenceResolution.x);
    const float logHeight = std::log2(screen.height / referenceResolution.y);
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
