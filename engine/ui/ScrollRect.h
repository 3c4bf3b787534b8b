#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/PointerHandlers.h"
#include "engine/Weak.h"

namespace engine {

class GameObject;

// A scroll area: dragging or the wheel moves its content inside the area's rectangle (the
// viewport); after a release the content glides on with decaying velocity (inertia) and is
// held within bounds, softly (elastic) or hard (clamped).
class ScrollRect : public Component, public DragHandler, public ScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    void SetContent(GameObject* content);
    GameObject* content() const { return content_.get(); }

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back in elastic mode
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second
    float scrollSensitivity = 1.0f;   // canvas units per wheel step
    // Seconds over which a wheel step eases in (about two thirds of it within this time);
    // 0 moves at once. Within bounds the step stops at the edge instead of stretching.
    float wheelGlideSeconds = 0.1f;
    Vector2 velocity;  // canvas units per second

    // Raised with the normalized position whenever the content moves.
    Event<Vector2> onValueChanged;

    bool isDragging() const { return dragging_; }
    // 0 is the left or bottom end, 1 the right or top end; 0 along an axis with nothing to scroll.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void StopMovement() {
        velocity = {};
        wheelRemaining_ = {};
    }
    // Moves the content by delta as if it had always been there: a drag under way and the
    // measured velocity carry on from the new place (for content that wraps around).
    void ShiftContent(Vector2 delta);

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void OnScroll(const PointerEventData& event) override;

  protected:
    void LateUpdate() override;

  private:
    struct Bounds {
        Vector2 min, max;
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds(Vector2 position) const;
    // How far the content at this position must move to lie within bounds.
    Vector2 OffsetToBounds(Vector2 position) const;
    Vector2 ScreenToLocalDelta(Vector2 screenDelta) const;
    void SetContentPosition(Vector2 position);
    // Moves the position by the share of the wheel's distance due in this step.
    void GlideWheel(Vector2& position, float dt);

    Weak<GameObject> content_;
    bool dragging_ = false;
    Vector2 dragStartContent_;
    Vector2 dragStartPointer_;
    Vector2 previousPosition_;
    Vector2 wheelRemaining_;  // wheel distance still to glide
};

}  // namespace engine
