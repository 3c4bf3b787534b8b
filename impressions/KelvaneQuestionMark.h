#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace kelvan {

// Makes the figure's question mark pop up when shown and then pulse between two sizes while
// it stays; Shrink() closes it to nothing.
class KelvaneQuestionMark : public engine::Component {
  public:
    enum class state { IDLE = 0, ENLARGE0 = 1, SHRINK0 = 2, ENLARGE1 = 3, SHRINK1 = 4 };

    float grow0Size = 1.0f;
    float grow0Duration = 0.35f;
    float shrink0Size = 1.0f;
    float shrink0Duration = 0.0f;
    float grow1Size = 1.0f;
    float grow1Duration = 0.0f;
    float shrink1Size = 0.0f;
    float shrink1Duration = 0.35f;

    state currState = state::IDLE;
    float elapsedTime = 0.0f;
    engine::Vector3 originalScale;

    // Starts the closing shrink from the current scale.
    void Shrink();

  protected:
    void OnEnable() override;
    void Update(float deltaTime) override;
};

}  // namespace kelvan
