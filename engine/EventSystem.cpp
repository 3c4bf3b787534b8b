/*
 * Turns queued input events into handler calls on the objects under the pointer. Process takes the
 * queue in order, first updates the state that Input reports, then passes the event to the press,
 * wheel or hover step. A press lives in presses_ from down to up or cancel, and the objects that
 * hear its later steps are fixed at the down. Between events those objects are held only as weak
 * references and looked up again before each call, because handlers can change the object tree at
 * any step.
 */
#include "engine/EventSystem.h"

#include <algorithm>
#include <set>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The nearest object from `from` upwards with an active component implementing H.
template <typename H>
std::pair<GameObject*, H*> FindHandler(GameObject* from) {
    // An object that is inactive or going away is skipped, but the walk goes on to its parents, so
    // an ancestor can still take the event.
    for (GameObject* o = from; o; o = o->parent()) {
        if (o->IsBeingDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c.get())) return {o, h};
        }
    }
    return {nullptr, nullptr};
}

// Gives the handler on exactly this object, or null if the object is null or can no longer take
// events. FindHandler may climb to an ancestor, and such a result is dropped so that a press never
// moves to another object halfway.
template <typename H>
H* HandlerOn(GameObject* object) {
    if (!object) return nullptr;
    auto [o, h] = FindHandler<H>(object);
    return o == object ? h : nullptr;
}

}  // namespace

// Visits parents before children and siblings in child order, one root after another. Roots go by
// their canvas sorting order, or 0 without a canvas: roots with orders 0, 5, 0 are walked first,
// third, second.
void EventSystem::ForEachGraphicInDrawOrder(const std::function<void(Graphic&)>& visit) const {
    struct Root {
        GameObject* object;
        int sortingOrder;
        std::size_t order;
    };
    std::vector<Root> roots;
    std::size_t order = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // Returning here also leaves out everything below the object.
        if (!o.activeInHierarchy() || o.IsBeingDestroyed()) return;
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) visit(*g);
        for (std::size_t i = 0; i < o.childCount(); ++i)
            walk(*o.GetChild(i));
    };
    engine_.ForEachObject([&](GameObject& o) {
        // Only roots are collected, since walk reaches the children itself.
        if (o.parent()) return;
        const Canvas* canvas = o.GetComponent<Canvas>();
        roots.push_back({&o, canvas ? canvas->sortingOrder : 0, order++});
    });
    // The sort must be stable: roots with equal sorting order keep their hierarchy order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root& a, const Root& b) { return a.sortingOrder < b.sortingOrder; });
    for (const Root& r : roots)
        walk(*r.object);
}

Graphic* EventSystem::Raycast(Vector2 p) const {
    Graphic* hit = nullptr;
    // The last graphic drawn under the point is the one on top.
    ForEachGraphicInDrawOrder([&](Graphic& g) {
        if (!g.raycastTarget) return;
        // A graphic whose group lets raycasts through does not hide what lies beneath it.
        if (!GroupStateOf(g.gameObject()).blocksRaycasts) return;
        if (!g.gameObject().ContainsScreenPoint(p) || !g.IsRaycastLocationValid(p)) return;
        hit = &g;
    });
    return hit;
}

// The topmost graphic alone decides. If neither it nor an ancestor takes clicks, the result is
// null, even with a clickable object underneath.
GameObject* EventSystem::ClickTargetAt(Vector2 p) const {
    Graphic* hit = Raycast(p);
    return hit ? FindHandler<PointerClickHandler>(&hit->gameObject()).first : nullptr;
}

// The delta is measured from lastPosition, so callers move lastPosition on only after building the
// event. Pressed at (10, 10), last at (14, 10) and now at (20, 10) gives a delta of (6, 0).
PointerEventData EventSystem::EventAt(int id, const Press& press, Vector2 p) {
    PointerEventData e;
    e.position = p;
    e.pressPosition = press.pressPosition;
    e.delta = p - press.lastPosition;
    e.pointerPress = press.press.get();
    e.dragging = press.dragging;
    e.pointerId = id;
    return e;
}

void EventSystem::OnDown(int id, Vector2 p) {
    // A second down without an up (a lost lift) starts the press over.
    Press& press = presses_[id] = Press{};
    press.pressPosition = press.lastPosition = p;
    Graphic* hit = Raycast(p);
    GameObject* from = hit ? &hit->gameObject() : nullptr;
    // The down, click and drag targets are searched separately from the same graphic, so they can
    // be three different objects, such as a button inside a draggable list.
    const auto [downObject, downHandler] = FindHandler<PointerDownHandler>(from);
    press.down = downObject ? downObject->weak() : Weak<GameObject>();
    const auto clickObject = FindHandler<PointerClickHandler>(from).first;
    press.press = clickObject ? clickObject->weak() : Weak<GameObject>();
    const auto dragObject = FindHandler<DragHandler>(from).first;
    press.drag = dragObject ? dragObject->weak() : Weak<GameObject>();
    if (downHandler) downHandler->OnPointerDown(EventAt(id, press, p));
}

void EventSystem::OnMove(int id, Vector2 p) {
    const auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press& press = it->second;
    // Distance counts from the press position, so slow moves add up: with a threshold of 10, moves
    // to 4, 8 and 12 away start the drag at the third. Without a drag target the press never
    // becomes a drag and can still end as a click.
    if (!press.dragging && press.drag && (p - press.pressPosition).Length() >= dragThreshold) {
        press.dragging = true;
        if (auto* h = HandlerOn<DragHandler>(press.drag.get()))
            h->OnBeginDrag(EventAt(id, press, p));
    }
    // The move that starts the drag also sends its first OnDrag, right after OnBeginDrag.
    if (press.dragging)
        if (auto* h = HandlerOn<DragHandler>(press.drag.get())) h->OnDrag(EventAt(id, press, p));
    press.lastPosition = p;
}

void EventSystem::OnUp(int id, Vector2 p) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    // A release at a new position counts as a move first, so a quick swipe without a move event in
    // between can still become a drag instead of a click.
    if (p != it->second.lastPosition) OnMove(id, p);
    // Handlers may start or end other presses; this one is taken out first.
    it = presses_.find(id);
    if (it == presses_.end()) return;
    // Copied, because the erase destroys the entry while the calls below still need it.
    const Press press = it->second;
    presses_.erase(it);
    const PointerEventData e = EventAt(id, press, p);
    // The up goes to the object that took the down, wherever the pointer is now.
    if (auto* h = HandlerOn<PointerUpHandler>(press.down.get())) h->OnPointerUp(e);
    // A drag that a handler took is not a click.
    if (!press.dragging && press.press) {
        Graphic* hit = Raycast(p);
        GameObject* releasedOn =
            hit ? FindHandler<PointerClickHandler>(&hit->gameObject()).first : nullptr;
        // Press and release may hit different graphics, such as a button's label and its icon, as
        // long as both lead up to the same click target.
        if (releasedOn == press.press.get())
            if (auto* h = HandlerOn<PointerClickHandler>(releasedOn)) {
                if (onClick) onClick(*releasedOn);
                h->OnPointerClick(e);
            }
    }
    if (press.dragging)
        if (auto* h = HandlerOn<DragHandler>(press.drag.get())) h->OnEndDrag(e);
}

// Ends a press like OnUp, at its last known position, but never clicks.
void EventSystem::OnCancel(int id) {
    const auto it = presses_.find(id);
    if (it == presses_.end()) return;
    const Press press = it->second;
    presses_.erase(it);
    const PointerEventData e = EventAt(id, press, press.lastPosition);
    if (auto* h = HandlerOn<PointerUpHandler>(press.down.get())) h->OnPointerUp(e);
    if (press.dragging)
        if (auto* h = HandlerOn<DragHandler>(press.drag.get())) h->OnEndDrag(e);
}

void EventSystem::Cancel(Input& input, int id) {
    // erase returns how many ids it removed, so the up flag is set only if pointer 0 was really
    // held.
    if (input.held_.erase(id) > 0 && id == 0) input.pointerUp_ = true;
    OnCancel(id);
}

void EventSystem::CancelPresses(Input& input) {
    // Collects the ids in a set of its own, since Cancel erases from both held_ and presses_.
    std::set<int> ids = input.held_;
    for (const auto& [id, press] : presses_)
        ids.insert(id);
    for (const int id : ids)
        Cancel(input, id);
}

void EventSystem::OnWheel(Vector2 p, Vector2 delta) {
    Graphic* hit = Raycast(p);
    if (!hit) return;
    if (auto* h = FindHandler<ScrollHandler>(&hit->gameObject()).second) {
        PointerEventData e;
        e.position = p;
        e.pressPosition = p;
        e.scrollDelta = delta;
        h->OnScroll(e);
    }
}

// A null position means that the pointer has left, so only an exit can follow.
void EventSystem::HoverOver(const Vector2* p) {
    GameObject* now = nullptr;
    if (p)
        if (Graphic* hit = Raycast(*p)) now = FindHandler<HoverHandler>(&hit->gameObject()).first;
    GameObject* before = hovered_.get();
    // Handler objects are compared, not graphics, so moving between two children of one hover
    // target calls nothing.
    if (now == before) return;
    PointerEventData e;
    if (p) e.position = e.pressPosition = *p;
    hovered_ = now ? now->weak() : Weak<GameObject>();
    if (auto* h = HandlerOn<HoverHandler>(before)) h->OnPointerExit(e);
    if (auto* h = HandlerOn<HoverHandler>(now)) h->OnPointerEnter(e);
}

void EventSystem::Process(Input& input) {
    // An object switched off while hovered hears no exit; it hears an enter when it shows again.
    if (GameObject* hovered = hovered_.get(); hovered && !hovered->activeInHierarchy())
        hovered_ = {};
    for (const InputEvent& event : input.TakeQueued()) {
        switch (event.kind) {
            case InputEvent::Kind::PointerDown:
                input.positions_[event.pointerId] = event.position;
                input.held_.insert(event.pointerId);
                // Only pointer 0 drives the down and up flags; other pointers still reach the
                // handlers.
                if (event.pointerId == 0) input.pointerDown_ = true;
                OnDown(event.pointerId, event.position);
                break;
            case InputEvent::Kind::PointerMove:
                input.positions_[event.pointerId] = event.position;
                OnMove(event.pointerId, event.position);
                break;
            case InputEvent::Kind::PointerUp:
                // A pointer already let go (its press cancelled) has nothing left to release.
                if (!input.held_.contains(event.pointerId)) break;
                input.positions_[event.pointerId] = event.position;
                // Let go before OnUp runs, so that handlers already find the pointer released.
                input.held_.erase(event.pointerId);
                if (event.pointerId == 0) input.pointerUp_ = true;
                OnUp(event.pointerId, event.position);
                break;
            case InputEvent::Kind::PointerCancel:
                if (event.pointerId == InputEvent::kEveryPointer)
                    CancelPresses(input);
                else
                    Cancel(input, event.pointerId);
                break;
            case InputEvent::Kind::Wheel:
                OnWheel(event.position, event.scrollDelta);
                break;
            case InputEvent::Kind::Hover:
                input.hoverPosition_ = event.position;
                HoverOver(&event.position);
                break;
            case InputEvent::Kind::PointerLeave:
                HoverOver(nullptr);
                break;
            case InputEvent::Kind::BackKey:
                input.backKeyDown_ = true;
                break;
            case InputEvent::Kind::SidewaysKey:
                // Key presses add up by direction: from 0, two to the right and one to the left
                // leave 1.
                if (event.scrollDelta.x < 0) --input.sidewaysKey_;
                if (event.scrollDelta.x > 0) ++input.sidewaysKey_;
                break;
        }
    }
}

}  // namespace engine
