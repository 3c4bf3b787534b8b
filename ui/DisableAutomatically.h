#pragma once

#include "engine/Component.h"

namespace kelvan {

// Hides its object a set time after it was shown: secondsBeforeAutomaticallyDisabling after
// each enabling.
class DisableAutomatically : public engine::Component {
  public:
    float secondsBeforeAutomaticallyDisabling = 0.0f;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine DisableLater();
};

}  // namespace kelvan
