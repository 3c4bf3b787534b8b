#pragma once

#include "engine/Component.h"

namespace kelvan {

// Shifts its object sideways once, in proportion to how much wider than 4:3 the screen is.
class BuddyControlAspectRatioCompensation : public engine::Component {
  public:
    static constexpr float ASPECT_RATIO_MULTIPLIER = 5.827f;
    static constexpr float ASPECT_RATIO_REFERENCE = 1.3333334f;
    float offset = 0.0f;

    static float OffsetFor(float aspectRatio, float multiplier) {
        return (aspectRatio - ASPECT_RATIO_REFERENCE) * multiplier;
    }

  protected:
    void Awake() override;
};

// The hands hint's shift, the other way and larger, in interface units.
class BuddyControlAspectRatioCompensation_Hands : public engine::Component {
  public:
    static constexpr float ASPECT_RATIO_MULTIPLIER = -55.56f;
    static constexpr float ASPECT_RATIO_REFERENCE = 1.3333334f;
    float offset = 0.0f;

  protected:
    void Awake() override;
};

}  // namespace kelvan
