#pragma once

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class CanvasGroup;
}

namespace kelvan {

// Zooms and fades a whole menu in or out: it scales its own object and fades the menu's group.
class AnimateMenuController : public engine::Component {
  public:
    void SetMenu(engine::CanvasGroup* menu);
    engine::CanvasGroup* menu() const { return menu_.get(); }

    // Fades the group to fully opaque and scales the object to 1 over animateTime seconds.
    void AnimateIn(float animateTime);
    // Fades the group out and scales the object to 0 over animateTime seconds.
    void AnimateOut(float animateTime);
    bool isAnimating() const { return animating_; }

  protected:
    void Update(float deltaTime) override;

  private:
    void Animate(float alpha, float scale, float animateTime);
    void SetScale(float scale);

    engine::Weak<engine::CanvasGroup> menu_;
    bool animating_ = false;
    double startTime_ = 0.0;
    float duration_ = 0.0f;
    float startAlpha_ = 0.0f;
    float targetAlpha_ = 0.0f;
    float targetScale_ = 0.0f;
};

}  // namespace kelvan
