#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// Shows a gauge's turned part in the screen plane: the gauges turn their needle and their toy
// model in three dimensions, and this turns a flat picture to where that part points.
class ProjectedRotation : public engine::Component {
  public:
    enum class Seen {
        FromFront,  // a dial's needle: where its tip (up) points on the dial
        FromAbove,  // the toy's model: where its nose (forward) points, seen from above
    };

    engine::Weak<engine::GameObject> source;
    Seen seen = Seen::FromFront;
    // Added to the seen angle, in degrees (counter-clockwise).
    float offsetDegrees = 0.0f;

    // The screen-plane angle, in degrees counter-clockwise, of the part turned by the Euler
    // angles (z, then x, then y, as the gauges give them).
    static float SeenAngle(engine::Vector3 eulerDegrees, Seen seen);

  protected:
    void LateUpdate() override;
};

}  // namespace kelvan
