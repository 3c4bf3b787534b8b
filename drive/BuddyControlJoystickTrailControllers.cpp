/*
 * Eases two rings after the joystick knob, one towards the knob's own offset and the other towards
 * a small opposite one. Each Update turns speed and frame time into the fraction that TrailTowards
 * moves the ring.
 */
#include "drive/BuddyControlJoystickTrailControllers.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace kelvan {

namespace {

float Length(engine::Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

engine::Vector2 TrailTowards(engine::Vector2 p, engine::Vector2 target, float t) {
    // Without the clamp a long frame would overshoot: at speed 10, 0.2 s gives t = 2, cut to 1.
    return p + (target - p) * std::clamp(t, 0.0f, 1.0f);
}

void BuddyControlJoystickCircle1TrailController::Start() {
    // Read once, at start: a height of 768 halves BOUNDARY_REF, 145 to 72.5.
    boundary =
        static_cast<float>(engine().screen().height) / SCREEN_HEIGHT_REFERENCE * BOUNDARY_REF;
}

// Rings and knob fill the joystick base, so their anchored position is their offset.
void BuddyControlJoystickCircle1TrailController::Update(float deltaTime) {
    const engine::GameObject* knob = joystick.get();
    if (!knob) return;
    joystickPosition = knob->rectTransform().anchoredPosition;
    step = speed * deltaTime;
    position = rectTransform().anchoredPosition;
    const float length = Length(position);
    // Shortens the offset but keeps its direction, before the step towards the knob.
    if (length > boundary && length > 0) position = position * (boundary / length);
    position = TrailTowards(position, joystickPosition, step);
    rectTransform().anchoredPosition = position;
}

void BuddyControlJoystickCircle2TrailController::Update(float deltaTime) {
    const engine::GameObject* knob = joystick.get();
    if (!knob) return;
    // A knob at (100, 0) puts the target at (-10, 0).
    joystickPosition = knob->rectTransform().anchoredPosition * -0.1f;
    step = speed * deltaTime;
    position = TrailTowards(rectTransform().anchoredPosition, joystickPosition, step);
    rectTransform().anchoredPosition = position;
}

}  // namespace kelvan
