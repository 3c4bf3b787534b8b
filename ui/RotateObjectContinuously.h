#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/Timing.h"

namespace kelvan {

// Keeps its object turning: every `deltaTime` seconds it adds deltaRotation (Euler degrees) to
// the object's rotation, from the time it starts for as long as it lives.
class RotateObjectContinuously : public engine::Component {
  public:
    float deltaTime = 0.1f;
    engine::Vector3 deltaRotation;

  protected:
    void Update(float frameTime) override;

  private:
    PeriodicTimer timer_;
};

}  // namespace kelvan
