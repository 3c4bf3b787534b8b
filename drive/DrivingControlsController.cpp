#include "drive/DrivingControlsController.h"

#include "drive/BuddyControlController.h"
#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "engine/ui/Joystick.h"
#include "platform/DrivingControls.h"

namespace kelvan {

void DrivingControlsController::Start() {
    engine::SetActive(keysHint, engine().platform().Get<platform::DrivingControls>() != nullptr);
}

void DrivingControlsController::OnDisable() {
    LetGo();
}

void DrivingControlsController::Update(float) {
    engine::Input& input = engine().input();
    if (tapPointer_) {
        input.PointerUp(tapAt_, *tapPointer_);
        tapPointer_.reset();
    }
    auto* controls = engine().platform().Get<platform::DrivingControls>();
    BuddyControlController* controller = drive.get();
    if (!controls || !controller) return;
    const platform::DrivingControls::Held held = controls->held();
    const engine::Vector2 axes{held.horizontal, held.vertical};
    if (axes.x != 0 || axes.y != 0)
        HoldStick(axes);
    else
        LetGo();

    // Turbo follows the turbo key's presses and releases, so a tap on the button still counts.
    if (held.turbo != turboHeld_) {
        turboHeld_ = held.turbo;
        const bool wanted = held.turbo;
        if (controller->Shared(engine()).isInTurboMode != wanted)
            Tap(controller->turboButton.get());
    }
    for (const int slot : controls->TakeExpressionPresses())
        PressExpression(slot);
}

void DrivingControlsController::HoldStick(engine::Vector2 axes) {
    BuddyControlController* controller = drive.get();
    engine::Joystick* stick = controller ? controller->joystick.get() : nullptr;
    if (!stick) return;
    engine::Input& input = engine().input();
    if (pointer_ && !input.IsPointerHeld(*pointer_)) {
        // Its press has not landed yet (or was cancelled with focus): only moves follow a press.
        if (axes.x == heldAxes_.x && axes.y == heldAxes_.y) return;
    }
    const engine::Vector2 point = stick->ScreenPointFor(axes.x, axes.y);
    if (!pointer_) {
        pointer_ = input.FreePointerId();
        input.PointerDown(point, *pointer_);
    } else if (axes.x != heldAxes_.x || axes.y != heldAxes_.y) {
        input.PointerMove(point, *pointer_);
    }
    heldAxes_ = axes;
}

void DrivingControlsController::LetGo() {
    if (!pointer_) return;
    engine().input().PointerUp(engine().input().PointerPosition(*pointer_), *pointer_);
    pointer_.reset();
    heldAxes_ = {};
}

void DrivingControlsController::PressExpression(int slot) {
    BuddyControlController* controller = drive.get();
    if (!controller || slot < 0 || slot >= static_cast<int>(controller->emotionsButtons.size()))
        return;
    engine::GameObject* row = controller->emotionsButtons[slot].get();
    if (row && row->childCount() > 0) Tap(row->GetChild(0));
}

void DrivingControlsController::Tap(engine::GameObject* button) {
    if (!button || !button->activeInHierarchy() || tapPointer_) return;
    // A press now and its release next frame at the button's centre, as a finger would:
    // whatever covers the button (a running expression, the panels sliding in) takes it.
    tapAt_ = button->ScreenCenter();
    tapPointer_ = engine().input().FreePointerId();
    engine().input().PointerDown(tapAt_, *tapPointer_);
}

}  // namespace kelvan
