#pragma once

#include "engine/Component.h"

namespace kelvan {

// Lets a control inside a panel hide the panel: DoDisableParent deactivates its parent.
class DisableParent : public engine::Component {
  public:
    void DoDisableParent();
};

}  // namespace kelvan
