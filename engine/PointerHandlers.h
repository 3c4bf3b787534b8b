#pragma once

#include "engine/Math.h"

namespace engine {

class GameObject;

// What a pointer event carries to the component that handles it.
struct PointerEventData {
    Vector2 position;                    // screen pixels
    Vector2 pressPosition;               // where the pointer went down
    Vector2 delta;                       // movement since the last event
    Vector2 scrollDelta;                 // wheel steps
    GameObject* pointerPress = nullptr;  // the object that took the press
    bool dragging = false;
    int pointerId = 0;  // which pointer: the mouse or first finger is 0
};

// Interfaces a component implements to receive pointer events. The event system hands each
// event to the nearest object, from the hit graphic upwards, with a matching handler.
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// A press and a release on the same handler, without a drag in between.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

// The mouse came over the object (its graphic or a child's is the topmost under the pointer)
// and left it again; never told for touches, which have no pointer between presses.
class HoverHandler {
  public:
    virtual ~HoverHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};

class ScrollHandler {
  public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& event) = 0;
};

}  // namespace engine
