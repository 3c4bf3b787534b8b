#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

// One input event from the backend (or a test's UI driver).
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, BackKey };
    Kind kind;
    Vector2 position;
    Vector2 scrollDelta;
};

// The pointer and the device back key: the backend queues events, the engine applies them at
// the start of each frame, and the app polls what happened in this frame.
class Input {
  public:
    // Backend side.
    void Queue(InputEvent event) { queued_.push_back(event); }
    void PointerDown(Vector2 p) { Queue({InputEvent::Kind::PointerDown, p, {}}); }
    void PointerMove(Vector2 p) { Queue({InputEvent::Kind::PointerMove, p, {}}); }
    void PointerUp(Vector2 p) { Queue({InputEvent::Kind::PointerUp, p, {}}); }
    void Wheel(Vector2 p, Vector2 delta) { Queue({InputEvent::Kind::Wheel, p, delta}); }
    void BackKey() { Queue({InputEvent::Kind::BackKey, {}, {}}); }

    // App side, for the current frame.
    bool GetBackKeyDown() const { return backKeyDown_; }
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointerUp() const { return pointerUp_; }
    bool GetPointer() const { return pointerHeld_; }
    Vector2 pointerPosition() const { return position_; }

  private:
    friend class Engine;
    friend class EventSystem;
    std::vector<InputEvent> TakeQueued() {
        std::vector<InputEvent> events;
        events.swap(queued_);
        return events;
    }
    void BeginFrame() { backKeyDown_ = pointerDown_ = pointerUp_ = false; }

    std::vector<InputEvent> queued_;
    bool backKeyDown_ = false;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool pointerHeld_ = false;
    Vector2 position_;
};

}  // namespace engine
