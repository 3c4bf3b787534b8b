#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// The outer ring behind the joystick knob: it follows the knob at a tenth of the way per
// frame-time unit, never further from the centre than its boundary.
class BuddyControlJoystickCircle1TrailController : public engine::Component {
  public:
    static constexpr float SCREEN_HEIGHT_REFERENCE = 1536.0f;
    float BOUNDARY_REF = 145.0f;
    engine::Weak<engine::GameObject> joystick;  // the knob
    float speed = 10.0f;
    float step = 0.0f;
    float boundary = 0.0f;
    engine::Vector2 position;
    engine::Vector2 joystickPosition;

  protected:
    void Start() override;
    void Update(float deltaTime) override;
};

// The inner ring: drifts a little the opposite way of the knob.
class BuddyControlJoystickCircle2TrailController : public engine::Component {
  public:
    engine::Weak<engine::GameObject> joystick;
    float speed = 10.0f;
    float step = 0.0f;
    engine::Vector2 position;
    engine::Vector2 joystickPosition;

  protected:
    void Update(float deltaTime) override;
};

// Moves p towards target by the fraction t of the way, never past it.
engine::Vector2 TrailTowards(engine::Vector2 p, engine::Vector2 target, float t);

}  // namespace kelvan
