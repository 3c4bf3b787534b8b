#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace engine {
class Engine;
}

namespace kelvan {

// Slides its object between an off-screen start and its laid-out place whenever its scene
// raises SlideComponents: true slides it on screen, false off.
class SlideIntoPosition : public engine::Component {
  public:
    // Raised by the scenes with sliding panels (drive, Under the Hood); one per engine.
    static engine::Event<bool>& SlideComponents(engine::Engine& engine);

    engine::Vector2 startingPositionOffscreen;
    // When set, the off-screen start is the laid-out place plus startingPositionOffset.
    bool isUsingPositionOffsetInsteadOfAbsolute = false;
    engine::Vector2 startingPositionOffset;
    float durationInSecSlidingOnScreen = 0.0f;
    float durationInSecSlidingOffScreen = 0.0f;
    float delayInSecBeforeSlidingOnScreen = 0.0f;
    float delayInSecBeforeSlidingOffScreen = 0.0f;

    engine::Vector2 endingPositionOnScreen;
    float secElapsed = 0.0f;
    bool isMovingIntoPosition = false;
    bool isSlidingOnScreen = false;
    bool hasMovedToStartingPosition = false;

    // Replaces the on-screen end, for the mirrored layout.
    void SetEndingPositionOnScreen(float x, float y);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    void Slide(bool onScreen);
    engine::Routine StartMovingAfter(float delay);
    void StartMoving();

    engine::SubscriptionId subscription_ = 0;
};

}  // namespace kelvan
