#pragma once

#include "engine/Component.h"

namespace kelvan {

// The toy-not-connected notice; its OK button dismisses it for good.
class ToyNotConnected : public engine::Component {
  public:
    void OnOkButtonPressed();
};

}  // namespace kelvan
