#pragma once

#include "engine/Math.h"

namespace kelvan::Rotation {

// Turns the rotation `from` (Euler degrees) towards `to` by at most maxDegrees along the
// shortest arc, as a dial needle or a turning model does; the result is in Euler degrees.
engine::Vector3 RotateTowards(engine::Vector3 from, engine::Vector3 to, float maxDegrees);

// The angle in degrees between two rotations given in Euler degrees.
float Angle(engine::Vector3 a, engine::Vector3 b);

}  // namespace kelvan::Rotation
