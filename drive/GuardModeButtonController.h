#pragma once

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class Image;
}

namespace kelvan {

// The guard-mode button: an on look, a neutral look and a pulsing on look, chosen every frame
// by the toy status panel.
class GuardModeButtonController : public engine::Component {
  public:
    enum class GMButtonState { Idle = 0, On = 1, Neutral = 2, Pulse = 3 };

    engine::Weak<engine::Image> onButton;
    engine::Weak<engine::Image> neutralButton;
    GMButtonState state = GMButtonState::Neutral;
    float fadeMin = 0.5f;
    float fadeMax = 1.0f;
    float fadeDuration = 1.0f;
    float fadeDelay = 1.0f;

    void SetOn() { state = GMButtonState::On; }
    void SetNeutral() { state = GMButtonState::Neutral; }
    void SetPulsing();
    // Pulse routines started so far (one at a time while pulsing).
    int pulsesStarted() const { return pulsesStarted_; }

  protected:
    void Update(float deltaTime) override;

  private:
    engine::Routine Pulse();
    engine::Routine FadeTo(float alpha, float duration);
    void StartPulse();

    int pulsesStarted_ = 0;
};

}  // namespace kelvan
