#include "ui/FlashSprite.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace kelvan {

void FlashSprite::Start() {
    Show(false);
}

void FlashSprite::Update(float deltaTime) {
    const int toggles = timer_.Advance(deltaTime, delay);
    if (toggles % 2 == 1) Show(!visible_);
}

void FlashSprite::Show(bool visible) {
    visible_ = visible;
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    if (visible)
        image->color = engine::Color::White();
    else
        image->color.a = 0.0f;
}

}  // namespace kelvan
