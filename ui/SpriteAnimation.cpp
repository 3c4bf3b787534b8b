#include "ui/SpriteAnimation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"

namespace kelvan {

void SpriteAnimation::OnEnable() {
    timer_.Reset();
    animating_ = !spriteArray.empty();
    if (!animating_) {
        engine::Debug::LogWarning("The sprite animation on '" + gameObject().Path() +
                                  "' has no pictures to show.");
        return;
    }
    Show(0);
}

void SpriteAnimation::Update(float deltaTime) {
    if (!animating_) return;
    const int count = static_cast<int>(spriteArray.size());
    int index = shown_;
    for (int due = timer_.Advance(deltaTime, Period()); due > 0 && animating_; --due) {
        if (index + 1 < count) {
            ++index;
        } else if (ContinueAfterLastPicture()) {
            index = 0;
        } else {
            animating_ = false;
        }
    }
    if (index != shown_) Show(index);
}

void SpriteAnimation::Show(int index) {
    if (index < 0 || index >= static_cast<int>(spriteArray.size())) return;
    shown_ = index;
    if (auto* image = GetComponent<engine::Image>()) image->sprite = spriteArray[index];
}

}  // namespace kelvan
