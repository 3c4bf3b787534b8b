/*
 * Turns a click on a language row into a SetLanguage call, with the row's object name as the
 * argument.
 */
#include "settings/SettingsLanguageMenuItemButtonController.h"

#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "settings/SettingsSceneController.h"

namespace kelvan {

void SettingsLanguageMenuItemButtonController::Start() {
    if (engine::GameObject* object = engine().Find("SettingsSceneController"))
        controller_ = engine::WeakRef(object->GetComponent<SettingsSceneController>());
}

void SettingsLanguageMenuItemButtonController::OnPointerClick(const engine::PointerEventData&) {
    // Looks the controller up again when the reference is empty, for instance if it did not exist
    // yet at Start.
    if (!controller_) Start();
    if (SettingsSceneController* controller = controller_.get())
        controller->SetLanguage(gameObject().name());
}

}  // namespace kelvan
