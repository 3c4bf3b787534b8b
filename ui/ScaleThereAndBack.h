#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace kelvan {

// Base of the components that, each time they are enabled, scale their object linearly by a
// factor over half their duration and back over the other half, end exactly on the scale they
// found, and then disable themselves.
class ScaleThereAndBack : public engine::Component {
  protected:
    enum class Phase { Idle = 0, There = 1, Back = 2 };

    virtual float Factor() const = 0;
    virtual float Duration() const = 0;
    Phase phase() const { return phase_; }

    void OnEnable() override;
    void Update(float deltaTime) override;

  private:
    Phase phase_ = Phase::Idle;
    float elapsed_ = 0.0f;
    engine::Vector3 originalScale_;
};

}  // namespace kelvan
