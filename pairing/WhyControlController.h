#pragma once

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// Shows each "Why?" control exactly while the popup it sits over is shown. The controls live
// beside the popups, not in them, so each popup keeps its own buttons as they are.
class WhyControlController : public engine::Component {
  public:
    // The popup, and the control over it.
    std::vector<std::pair<engine::Weak<engine::GameObject>, engine::Weak<engine::GameObject>>>
        controls;

  protected:
    // After every Update and routine, so a popup shown this frame has its control this frame.
    void LateUpdate() override;
};

}  // namespace kelvan
