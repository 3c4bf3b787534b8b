#include "menus/AnimateMenuController.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/WeakObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/Timing.h"

namespace kelvan {

void AnimateMenuController::SetMenu(engine::CanvasGroup* menu) {
    menu_ = engine::WeakRef(menu);
}

void AnimateMenuController::AnimateIn(float animateTime) {
    Animate(1.0f, 1.0f, animateTime);
}

void AnimateMenuController::AnimateOut(float animateTime) {
    Animate(0.0f, 0.0f, animateTime);
}

void AnimateMenuController::Animate(float alpha, float scale, float animateTime) {
    // A new animation takes over from wherever the previous one had got to.
    const engine::CanvasGroup* group = menu_.get();
    startAlpha_ = group ? group->alpha : alpha;
    targetAlpha_ = alpha;
    targetScale_ = scale;
    duration_ = animateTime;
    startTime_ = engine().time().timeAsDouble;
    animating_ = true;
    if (!(animateTime > 0.0f)) Update(0.0f);
}

void AnimateMenuController::Update(float) {
    if (!animating_) return;
    const float elapsed = static_cast<float>(engine().time().timeAsDouble - startTime_);
    engine::CanvasGroup* group = menu_.get();
    if (!(duration_ > 0.0f) || HasReached(elapsed, duration_)) {
        if (group) group->alpha = targetAlpha_;
        SetScale(targetScale_);
        animating_ = false;
        return;
    }
    const float fraction = elapsed / duration_;
    if (group) group->alpha = engine::Lerp(startAlpha_, targetAlpha_, fraction);
    // Blending from the scale reached so far, not from the first one, eases the zoom out.
    SetScale(engine::Lerp(rectTransform().localScale.x, targetScale_, fraction));
}

void AnimateMenuController::SetScale(float scale) {
    rectTransform().localScale = {scale, scale, scale};
}

}  // namespace kelvan
