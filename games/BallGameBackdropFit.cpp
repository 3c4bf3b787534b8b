/*
 * Turns the screen's pixel width into canvas units and applies the resulting scale at start and
 * after every frame's updates.
 */
#include "games/BallGameBackdropFit.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Screen.h"

namespace kelvan {

float BallGameBackdropFit::ScaleFor(float canvasWidth) {
    return std::max(1.0f, canvasWidth / REFERENCE_WIDTH);
}

void BallGameBackdropFit::Fit() {
    const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas) return;
    const engine::Screen& screen = engine().screen();
    const float factor = canvas->ScaleFactor(screen);
    if (!(factor > 0.0f)) return;
    // A 2560 pixel wide screen at factor 1 gives 2560 / 1920, about 1.33; at 1280 the result is
    // held at 1.
    const float scale = ScaleFor(static_cast<float>(screen.width) / factor);
    if (scale == lastScale_) return;
    lastScale_ = scale;
    rectTransform().localScale = {scale, scale, 1.0f};
}

}  // namespace kelvan
