#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace kelvan {

// Moves its object back and forth between `start` and `end` for as long as it is enabled: a
// third of `duration` going, a third resting at `end`, a third coming back.
class MoveObjectAndRepeat : public engine::Component {
  public:
    engine::Vector2 start;
    engine::Vector2 end;
    float duration = 0.0f;

    int stage() const { return stage_; }

  protected:
    void OnEnable() override;
    void Update(float deltaTime) override;

  private:
    int stage_ = 0;
    float elapsed_ = 0.0f;
};

}  // namespace kelvan
