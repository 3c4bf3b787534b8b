#include "ui/RotateObjectContinuously.h"

#include <cmath>

#include "engine/RectTransform.h"

namespace kelvan {

void RotateObjectContinuously::Update(float frameTime) {
    engine::Vector3& angles = rectTransform().localEulerAngles;
    for (int due = timer_.Advance(frameTime, deltaTime); due > 0; --due) {
        // y and z wrap so that a spin that runs for hours keeps its precision.
        angles = {angles.x + deltaRotation.x, std::fmod(angles.y + deltaRotation.y, 360.0f),
                  std::fmod(angles.z + deltaRotation.z, 360.0f)};
    }
}

}  // namespace kelvan
