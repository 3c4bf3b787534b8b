#pragma once

#include "engine/Component.h"

namespace kelvan {

// Scales the ball games' machine (backdrop, light columns, wires) uniformly to the canvas's
// width, so on a wide screen the columns stay on the backdrop's channels instead of drifting
// off a stretched picture; on a tall screen the machine keeps its size and the fill shows
// above and below it.
class BallGameBackdropFit : public engine::Component {
  public:
    static constexpr float REFERENCE_WIDTH = 1920.0f;

    // The machine's scale for a canvas of this width in canvas units (never below 1).
    static float ScaleFor(float canvasWidth);

  protected:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

  private:
    void Fit();
    float lastScale_ = 0.0f;
};

}  // namespace kelvan
