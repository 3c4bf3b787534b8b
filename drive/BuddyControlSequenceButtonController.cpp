#include "drive/BuddyControlSequenceButtonController.h"

#include "app/Constants.h"
#include "drive/BuddyControlController.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace kelvan {

namespace {
struct ButtonEvent {
    engine::Event<const std::string&> event;
};
}  // namespace

engine::Event<const std::string&>& BuddyControlSequenceButtonController::eventHandler(
    engine::Engine& engine) {
    return engine.ClassWide<ButtonEvent>().event;
}

void BuddyControlSequenceButtonController::OnSequenceButtonClicked() {
    if (BuddyControlController::GetIsSequenceRunning()) return;
    if (auto* image = GetComponent<engine::Image>()) image->color = Constants::BUTTON_PRESSED_COLOR;
    // A copy: a handler may rename or destroy the button.
    const std::string name = gameObject().name();
    eventHandler(engine()).Raise(name);
}

}  // namespace kelvan
