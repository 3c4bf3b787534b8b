#include "engine/EventSystem.h"

#include <algorithm>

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
    for (GameObject* o = from; o; o = o->parent()) {
        if (o->IsBeingDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c.get())) return {o, h};
        }
    }
    return {nullptr, nullptr};
}

template <typename H>
H* HandlerOn(GameObject* object) {
    if (!object) return nullptr;
    auto [o, h] = FindHandler<H>(object);
    return o == object ? h : nullptr;
}

}  // namespace

void EventSystem::ForEachGraphicInDrawOrder(const std::function<void(Graphic&)>& visit) const {
    struct Root {
        GameObject* object;
        int sortingOrder;
        std::size_t order;
    };
    std::vector<Root> roots;
    std::size_t order = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy() || o.IsBeingDestroyed()) return;
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) visit(*g);
        for (std::size_t i = 0; i < o.childCount(); ++i)
            walk(*o.GetChild(i));
    };
    engine_.ForEachObject([&](GameObject& o) {
        if (o.parent()) return;
        const Canvas* canvas = o.GetComponent<Canvas>();
        roots.push_back({&o, canvas ? canvas->sortingOrder : 0, order++});
    });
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
        if (!GroupStateOf(g.gameObject()).blocksRaycasts) return;
        if (!g.gameObject().ContainsScreenPoint(p) || !g.IsRaycastLocationValid(p)) return;
        hit = &g;
    });
    return hit;
}

GameObject* EventSystem::ClickTargetAt(Vector2 p) const {
    Graphic* hit = Raycast(p);
    return hit ? FindHandler<PointerClickHandler>(&hit->gameObject()).first : nullptr;
}

PointerEventData EventSystem::EventAt(Vector2 p) const {
    PointerEventData e;
    e.position = p;
    e.pressPosition = pressPosition_;
    e.delta = p - lastPosition_;
    e.pointerPress = press_.get();
    e.dragging = dragging_;
    return e;
}

void EventSystem::OnDown(Vector2 p) {
    pressed_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = p;
    Graphic* hit = Raycast(p);
    GameObject* from = hit ? &hit->gameObject() : nullptr;
    const auto [downObject, downHandler] = FindHandler<PointerDownHandler>(from);
    down_ = downObject ? downObject->weak() : Weak<GameObject>();
    const auto clickObject = FindHandler<PointerClickHandler>(from).first;
    press_ = clickObject ? clickObject->weak() : Weak<GameObject>();
    const auto dragObject = FindHandler<DragHandler>(from).first;
    drag_ = dragObject ? dragObject->weak() : Weak<GameObject>();
    if (downHandler) downHandler->OnPointerDown(EventAt(p));
}

void EventSystem::OnMove(Vector2 p) {
    if (pressed_ && !dragging_ && drag_ && (p - pressPosition_).Length() >= dragThreshold) {
        dragging_ = true;
        if (auto* h = HandlerOn<DragHandler>(drag_.get())) h->OnBeginDrag(EventAt(p));
    }
    if (dragging_)
        if (auto* h = HandlerOn<DragHandler>(drag_.get())) h->OnDrag(EventAt(p));
    lastPosition_ = p;
}

void EventSystem::OnUp(Vector2 p) {
    if (!pressed_) return;
    if (p != lastPosition_) OnMove(p);
    const PointerEventData e = EventAt(p);
    if (auto* h = HandlerOn<PointerUpHandler>(down_.get())) h->OnPointerUp(e);
    // A drag that a handler took is not a click.
    if (!dragging_ && press_) {
        Graphic* hit = Raycast(p);
        GameObject* releasedOn =
            hit ? FindHandler<PointerClickHandler>(&hit->gameObject()).first : nullptr;
        if (releasedOn == press_.get())
            if (auto* h = HandlerOn<PointerClickHandler>(releasedOn)) h->OnPointerClick(e);
    }
    if (dragging_)
        if (auto* h = HandlerOn<DragHandler>(drag_.get())) h->OnEndDrag(e);
    pressed_ = dragging_ = false;
    press_.reset();
    drag_.reset();
    down_.reset();
}

void EventSystem::OnWheel(Vector2 p, Vector2 delta) {
    Graphic* hit = Raycast(p);
    if (!hit) return;
    if (auto* h = FindHandler<ScrollHandler>(&hit->gameObject()).second) {
        PointerEventData e = EventAt(p);
        e.scrollDelta = delta;
        h->OnScroll(e);
    }
}

void EventSystem::Process(Input& input) {
    for (const InputEvent& event : input.TakeQueued()) {
        switch (event.kind) {
            case InputEvent::Kind::PointerDown:
                input.position_ = event.position;
                input.pointerDown_ = input.pointerHeld_ = true;
                OnDown(event.position);
                break;
            case InputEvent::Kind::PointerMove:
                input.position_ = event.position;
                OnMove(event.position);
                break;
            case InputEvent::Kind::PointerUp:
                input.position_ = event.position;
                input.pointerUp_ = true;
                input.pointerHeld_ = false;
                OnUp(event.position);
                break;
            case InputEvent::Kind::Wheel:
                OnWheel(event.position, event.scrollDelta);
                break;
            case InputEvent::Kind::BackKey:
                input.backKeyDown_ = true;
                break;
        }
    }
}

}  // namespace engine
