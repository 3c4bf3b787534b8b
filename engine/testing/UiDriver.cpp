#include "engine/testing/UiDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/PointerHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"

namespace engine::testing {

namespace {

bool IsInteractable(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled() || !dynamic_cast<PointerClickHandler*>(c.get())) continue;
        const auto* selectable = dynamic_cast<const Selectable*>(c.get());
        if (!selectable || selectable->IsInteractable()) return true;
    }
    return false;
}

}  // namespace

Result<GameObject*> UiDriver::FindInteractable(std::string_view nameOrPath) const {
    const auto candidates = engine_.FindAll(nameOrPath, false);
    if (candidates.empty()) return Error("no active object '" + std::string(nameOrPath) + "'");
    for (GameObject* o : candidates)
        if (IsInteractable(*o)) return o;
    return Error("'" + std::string(nameOrPath) + "' is not interactable");
}

Result<> UiDriver::Click(std::string_view nameOrPath) {
    GameObject* target = KELVAN_TRY(FindInteractable(nameOrPath));
    const Vector2 centre = target->ScreenCenter();
    if (engine_.eventSystem().ClickTargetAt(centre) != target) {
        const Graphic* top = engine_.eventSystem().Raycast(centre);
        return Error("'" + target->Path() + "' does not take a press at its centre: " +
                     (top ? "'" + top->gameObject().Path() + "' is on top"
                          : std::string("nothing there takes the pointer")));
    }
    // Another finger than any held now, so a held control (a joystick) stays held.
    const int finger = engine_.input().FreePointerId();
    engine_.input().PointerDown(centre, finger);
    StepFrames(1);
    engine_.input().PointerUp(centre, finger);
    StepFrames(1);
    return {};
}

Result<> UiDriver::ClickLink(std::string_view nameOrPath, std::string_view linkId) {
    GameObject* object = engine_.Find(nameOrPath);
    if (!object) return Error("no active object '" + std::string(nameOrPath) + "'");
    const Text* label = object->GetComponent<Text>();
    if (!label) return Error("'" + object->Path() + "' is no label");
    for (const TextLinkBox& box : label->linkBoxes) {
        if (LinkId(*label, box.link) != linkId) continue;
        const Vector2 point = box.screenRect.Center();
        const int finger = engine_.input().FreePointerId();
        engine_.input().PointerDown(point, finger);
        StepFrames(1);
        engine_.input().PointerUp(point, finger);
        StepFrames(1);
        return {};
    }
    return Error("'" + object->Path() + "' has no drawn link '" + std::string(linkId) + "'");
}

Result<> UiDriver::Scroll(std::string_view nameOrPath, float notches) {
    GameObject* target = engine_.Find(nameOrPath);
    if (!target) return Error("no active object '" + std::string(nameOrPath) + "'");
    const Vector2 centre = target->ScreenCenter();
    // A wheel turned down shows what lies further on.
    const float step = notches < 0 ? 1.0f : -1.0f;
    for (float left = std::fabs(notches); left > 0; left -= 1) {
        engine_.input().Wheel(centre, {0, step * std::min(1.0f, left)});
        StepFrames(1);
    }
    StepFrames(1);
    return {};
}

Result<> UiDriver::Hover(std::string_view nameOrPath) {
    GameObject* target = engine_.Find(nameOrPath);
    if (!target) return Error("no active object '" + std::string(nameOrPath) + "'");
    engine_.input().Hover(target->ScreenCenter());
    StepFrames(1);
    return {};
}

void UiDriver::PressBack() {
    engine_.input().BackKey();
    StepFrames(1);
}

Result<> UiDriver::Drag(std::string_view nameOrPath, Vector2 by, int frames) {
    GameObject* target = engine_.Find(nameOrPath);
    if (!target) return Error("no active object '" + std::string(nameOrPath) + "'");
    if (frames < 1) frames = 1;
    const Vector2 start = target->ScreenCenter();
    PointerDown(start);
    StepFrames(1);
    for (int i = 1; i <= frames; ++i) {
        PointerMove(start + by * (static_cast<float>(i) / frames));
        StepFrames(1);
    }
    PointerUp(start + by);
    StepFrames(1);
    return {};
}

void UiDriver::PointerDown(Vector2 p) {
    engine_.input().PointerDown(p);
}
void UiDriver::PointerMove(Vector2 p) {
    engine_.input().PointerMove(p);
}
void UiDriver::PointerUp(Vector2 p) {
    engine_.input().PointerUp(p);
}

void UiDriver::StepFrames(int frames) {
    engine_.StepFrames(frames);
}
void UiDriver::StepSeconds(double seconds) {
    engine_.StepSeconds(seconds);
}

bool UiDriver::IsActive(std::string_view nameOrPath) const {
    return engine_.Find(nameOrPath) != nullptr;
}

}  // namespace engine::testing
