#include "underhood/ProjectedRotation.h"

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"

namespace kelvan {

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

struct Vec {
    float x, y, z;
};

// The vector turned by z, then x, then y degrees, as Euler angles are applied.
Vec Turn(Vec v, engine::Vector3 euler) {
    const float cz = std::cos(euler.z * kRadians), sz = std::sin(euler.z * kRadians);
    v = {v.x * cz - v.y * sz, v.x * sz + v.y * cz, v.z};
    const float cx = std::cos(euler.x * kRadians), sx = std::sin(euler.x * kRadians);
    v = {v.x, v.y * cx - v.z * sx, v.y * sx + v.z * cx};
    const float cy = std::cos(euler.y * kRadians), sy = std::sin(euler.y * kRadians);
    return {v.x * cy + v.z * sy, v.y, -v.x * sy + v.z * cy};
}

}  // namespace

float ProjectedRotation::SeenAngle(engine::Vector3 eulerDegrees, Seen seen) {
    if (seen == Seen::FromFront) {
        const Vec tip = Turn({0, 1, 0}, eulerDegrees);
        return std::atan2(-tip.x, tip.y) / kRadians;
    }
    // Seen from above the nose's sideways part is x and its forward part z; a turn to the
    // toy's right turns the picture clockwise.
    const Vec nose = Turn({0, 0, 1}, eulerDegrees);
    return -std::atan2(nose.x, nose.z) / kRadians;
}

void ProjectedRotation::LateUpdate() {
    const engine::GameObject* from = source.get();
    if (!from) return;
    gameObject().rectTransform().localEulerAngles = {
        0, 0, SeenAngle(from->rectTransform().localEulerAngles, seen) + offsetDegrees};
}

}  // namespace kelvan
