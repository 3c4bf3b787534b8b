#include "engine/testing/UiDriver.h"

#include "engine/Engine.h"
#include "engine/PointerHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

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

GameObject* UiDriver::FindInteractable(std::string_view nameOrPath, std::string& why) const {
    const auto candidates = engine_.FindAll(nameOrPath, false);
    if (candidates.empty()) {
        why = "no active object '" + std::string(nameOrPath) + "'";
        return nullptr;
    }
    for (GameObject* o : candidates)
        if (IsInteractable(*o)) return o;
    why = "'" + std::string(nameOrPath) + "' is not interactable";
    return nullptr;
}

DriveResult UiDriver::Click(std::string_view nameOrPath) {
    std::string why;
    GameObject* target = FindInteractable(nameOrPath, why);
    if (!target) return DriveResult::Fail(why);
    const Vector2 centre = target->ScreenCenter();
    if (engine_.eventSystem().ClickTargetAt(centre) != target) {
        const Graphic* top = engine_.eventSystem().Raycast(centre);
        return DriveResult::Fail("'" + target->Path() + "' does not take a press at its centre: " +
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

void UiDriver::PressBack() {
    engine_.input().BackKey();
    StepFrames(1);
}

DriveResult UiDriver::Drag(std::string_view nameOrPath, Vector2 by, int frames) {
    GameObject* target = engine_.Find(nameOrPath);
    if (!target) return DriveResult::Fail("no active object '" + std::string(nameOrPath) + "'");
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
