/*
 * Lets the user pull stickers out of palette wells and drag them about. A well answers
 * OnPointerDown by spawning a sticker that is already picked up; from then on the sticker's own
 * Update follows the pointer until release, when Drop runs. PickUp saves the scale and sibling
 * index that Drop puts back, so a second PickUp before Drop would lose the originals.
 */
#include "photobooth/StickerPositioning.h"

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace kelvan {

void StickerPositioning::Update(float) {
    if (stickerType != StickerType::Sticker) return;
    auto& input = engine().input();
    if (input.GetPointer()) {
        if (isDragging)
            rectTransform().anchoredPosition = ToParent(input.pointerPosition()) + touchOffset;
        else
            TryPickUp(input.pointerPosition());
    } else if (isDragging) {
        Drop();
    }
}

void StickerPositioning::OnPointerDown(const engine::PointerEventData&) {
    if (stickerType == StickerType::StickerWell) SpawnStickerAtMouse();
}

void StickerPositioning::SpawnStickerAtMouse() {
    if (!stickerToSpawn) return;
    engine::GameObject* parent = newStickerParent ? newStickerParent : gameObject().parent();
    if (!parent) return;
    engine::GameObject& spawned = stickerToSpawn(*parent);
    auto* sticker = spawned.GetComponent<StickerPositioning>();
    if (!sticker) sticker = &spawned.AddComponent<StickerPositioning>();
    sticker->stickerType = StickerType::Sticker;
    const engine::Vector2 pointer = engine().input().pointerPosition();
    // Has to come before PickUp, which derives touchOffset from this position; the offset then
    // comes out as zero and the sticker stays on the pointer.
    spawned.rectTransform().anchoredPosition = sticker->ToParent(pointer);
    // A well's press is the new sticker's, so it follows the finger from this frame on.
    sticker->PickUp(pointer);
}

engine::Vector2 StickerPositioning::ToParent(engine::Vector2 screenPoint) const {
    const engine::GameObject* parent = gameObject().parent();
    if (!parent) return screenPoint;
    const engine::Vector2 local = parent->LocalToScreen().Inverse().Apply(screenPoint);
    // Anchored positions are measured from the parent's centre for a centred sticker.
    const engine::Vector2 pivot = parent->rectTransform().pivot;
    // Under a 1280 x 720 parent with pivot (0, 0), local (700, 400) becomes (60, 40); a centred
    // pivot needs no shift.
    return local - (engine::Vector2{0.5f, 0.5f} - pivot) * parent->RectSize();
}

void StickerPositioning::TryPickUp(engine::Vector2 screenPoint) {
    const engine::Graphic* hit = engine().eventSystem().Raycast(screenPoint);
    if (!hit || &hit->gameObject() != &gameObject()) return;
    PickUp(screenPoint);
}

void StickerPositioning::PickUp(engine::Vector2 screenPoint) {
    auto& layout = rectTransform();
    isDragging = true;
    zBeforeDragging = static_cast<int>(gameObject().GetSiblingIndex());
    localScaleBeforeDragging = layout.localScale;
    // Keeps the sticker from jumping to the pointer: at x = 100 and touched at 130 the offset is
    // -30, so moving the pointer to 150 puts it at 120.
    touchOffset = layout.anchoredPosition - ToParent(screenPoint);
    layout.localScale = {localScaleBeforeDragging.x * scaleMultiplierWhenDragged,
                         localScaleBeforeDragging.y * scaleMultiplierWhenDragged,
                         localScaleBeforeDragging.z};
    // A negative zWhileDragging means in front of the siblings.
    if (zWhileDragging < 0)
        gameObject().SetAsLastSibling();
    else
        gameObject().SetSiblingIndex(static_cast<std::size_t>(zWhileDragging));
}

void StickerPositioning::Drop() {
    isDragging = false;
    rectTransform().localScale = localScaleBeforeDragging;
    // Returns to its old place in the stack, so a drag doesn't change which sticker
    // StickerCompositor draws on top.
    gameObject().SetSiblingIndex(static_cast<std::size_t>(zBeforeDragging));
}

}  // namespace kelvan
