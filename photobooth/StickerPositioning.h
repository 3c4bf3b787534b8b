#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PointerHandlers.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// What a sticker object is: a placed sticker, or a palette entry that makes new ones.
enum class StickerType { Sticker = 0, StickerWell = 1 };

// Makes a sticker draggable with the pointer, or a sticker well spawn a sticker under the
// finger that presses it. Positions are in the local units of the sticker's parent (the
// photo), and "depth" is the order among its siblings: a dragged sticker is drawn on top.
class StickerPositioning : public engine::Component, public engine::PointerDownHandler {
  public:
    StickerType stickerType = StickerType::Sticker;
    engine::GameObject* newStickerParent = nullptr;
    float scaleMultiplierWhenDragged = 1.2f;
    // The sibling index while dragged; -1 puts it last (on top).
    int zWhileDragging = -1;
    engine::Vector3 localScaleBeforeDragging{1, 1, 1};
    int zBeforeDragging = 0;
    bool isDragging = false;
    engine::Vector2 touchOffset{};
    // Makes the sticker a well spawns, under the given parent.
    std::function<engine::GameObject&(engine::GameObject& parent)> stickerToSpawn;

    // On a well: a new sticker at the pointer, dragged at once.
    void SpawnStickerAtMouse();
    void OnPointerDown(const engine::PointerEventData& event) override;

  protected:
    void Update(float deltaTime) override;

  private:
    // The screen point in the parent's local units.
    engine::Vector2 ToParent(engine::Vector2 screenPoint) const;
    void TryPickUp(engine::Vector2 screenPoint);
    void PickUp(engine::Vector2 screenPoint);
    void Drop();
};

}  // namespace kelvan
