#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/Math.h"

namespace engine {

// One input event from the backend (or a test's UI driver). Pointers are told apart by id:
// the mouse and the first finger are pointer 0, further fingers 1, 2, ...
struct InputEvent {
    // A cancel ends a press where it stands, for when its real release will never be heard
    // (focus lost, the pointer gone, the scene changed): the pressed control hears the release
    // and the end of its drag, but nothing is clicked.
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        Wheel,
        BackKey,
        SidewaysKey,   // an arrow key: scrollDelta.x is -1 for left, +1 for right
        Hover,         // the mouse moved over the window with no button held
        PointerLeave,  // the mouse left the window
    };
    // The pointer id of a cancel that ends every press.
    static constexpr int kEveryPointer = -1;
    Kind kind;
    Vector2 position;
    Vector2 scrollDelta;
    int pointerId = 0;
};

// The pointers and the device back key: the backend queues events, the engine applies them at
// the start of each frame, and the app polls what happened in this frame.
class Input {
  public:
    // Backend side.
    void Queue(InputEvent event) { queued_.push_back(event); }
    void PointerDown(Vector2 p, int id = 0) { Queue({InputEvent::Kind::PointerDown, p, {}, id}); }
    void PointerMove(Vector2 p, int id = 0) { Queue({InputEvent::Kind::PointerMove, p, {}, id}); }
    void PointerUp(Vector2 p, int id = 0) { Queue({InputEvent::Kind::PointerUp, p, {}, id}); }
    void PointerCancel(int id = 0) { Queue({InputEvent::Kind::PointerCancel, {}, {}, id}); }
    void CancelPointers() { PointerCancel(InputEvent::kEveryPointer); }
    void Wheel(Vector2 p, Vector2 delta) { Queue({InputEvent::Kind::Wheel, p, delta}); }
    void Hover(Vector2 p) { Queue({InputEvent::Kind::Hover, p, {}}); }
    void PointerLeave() { Queue({InputEvent::Kind::PointerLeave, {}, {}}); }
    void BackKey() { Queue({InputEvent::Kind::BackKey, {}, {}}); }
    // direction: -1 left, +1 right.
    void SidewaysKey(int direction) {
        Queue({InputEvent::Kind::SidewaysKey, {}, {static_cast<float>(direction), 0}});
    }

    // App side, for the current frame. The unnamed forms are about pointer 0.
    bool GetBackKeyDown() const { return backKeyDown_; }
    // The arrow keys pressed in this frame: below 0 more left, above 0 more right.
    int GetSidewaysKeyDown() const { return sidewaysKey_; }
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointerUp() const { return pointerUp_; }
    bool GetPointer() const { return IsPointerHeld(0); }
    Vector2 pointerPosition() const { return PointerPosition(0); }
    bool IsPointerHeld(int id) const { return held_.contains(id); }
    // Where the pointer is held, or was last seen.
    Vector2 PointerPosition(int id) const {
        const auto it = positions_.find(id);
        return it == positions_.end() ? Vector2{} : it->second;
    }
    // Where the mouse was last seen moving with no button held (it moves no pointer).
    Vector2 hoverPosition() const { return hoverPosition_; }
    // The lowest id of a pointer that is not held now and has nothing queued, for a second
    // finger next to those already down.
    int FreePointerId() const {
        std::set<int> taken = held_;
        for (const InputEvent& event : queued_)
            if (event.kind == InputEvent::Kind::PointerDown) taken.insert(event.pointerId);
        int id = 0;
        while (taken.contains(id))
            ++id;
        return id;
    }

  private:
    friend class Engine;
    friend class EventSystem;
    std::vector<InputEvent> TakeQueued() {
        std::vector<InputEvent> events;
        events.swap(queued_);
        return events;
    }
    void BeginFrame() {
        backKeyDown_ = pointerDown_ = pointerUp_ = false;
        sidewaysKey_ = 0;
    }

    std::vector<InputEvent> queued_;
    bool backKeyDown_ = false;
    int sidewaysKey_ = 0;
    bool pointerDown_ = false;  // pointer 0 went down in this frame
    bool pointerUp_ = false;    // pointer 0 went up in this frame
    std::set<int> held_;        // the pointers held down
    std::map<int, Vector2> positions_;
    Vector2 hoverPosition_;
};

}  // namespace engine
