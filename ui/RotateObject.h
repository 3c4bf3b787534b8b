#pragma once

#include <string>

#include "engine/Component.h"

namespace kelvan {

// Turns its object once around, clockwise, in step with a sound: a whole turn lasts as long as
// the clip audioClip (an audio resource name, such as "Audio/SFX/SFX_Oil").
class RotateObject : public engine::Component {
  public:
    std::string audioClip;
    // Seconds a turn takes; the clip's length once started.
    float rotationTime = 0.0f;

    // Starts a turn from upright; a turn in progress starts over.
    void StartRotation();
    bool isRotating() const { return rotating_; }

  protected:
    void Start() override;
    void Update(float deltaTime) override;

  private:
    bool rotating_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace kelvan
