#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace kelvan {

// Moves its object once in a straight line from `start` to `end` over `duration` seconds each
// time it is enabled, then disables itself.
class MoveObject : public engine::Component {
  public:
    engine::Vector2 start;
    engine::Vector2 end;
    float duration = 0.0f;

  protected:
    void OnEnable() override;
    void Update(float deltaTime) override;

  private:
    float elapsed_ = 0.0f;
};

}  // namespace kelvan
