#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace kelvan {

// Pops its object into view when enabled: grows, settles and grows again through eased scale
// steps, and shrinks it away on request.
class GrowIntoPosition : public engine::Component {
  public:
    enum class State { IDLE = 0, ENLARGE0 = 1, SHRINK0 = 2, ENLARGE1 = 3, SHRINK1 = 4 };

    float grow0Size = 1.0f;
    float grow0Duration = 0.35f;
    float shrink0Size = 1.0f;
    float shrink0Duration = 0.0f;
    float grow1Size = 1.0f;
    float grow1Duration = 0.0f;
    float shrink1Size = 0.0f;
    float shrink1Duration = 0.35f;

    State state() const { return state_; }
    // Shrinks the object away from its current scale, ending at scale zero.
    void Shrink();

  protected:
    void OnEnable() override;
    void Update(float deltaTime) override;

  private:
    void Enter(State state);

    State state_ = State::IDLE;
    float elapsed_ = 0.0f;
    engine::Vector3 stateStartScale_;
};

}  // namespace kelvan
