/*
 * Mirrors each popup's shown state onto its paired control once a frame; a popup that is gone
 * hides its control.
 */
#include "pairing/WhyControlController.h"

#include "engine/GameObject.h"
#include "engine/WeakObject.h"

namespace kelvan {

void WhyControlController::LateUpdate() {
    for (auto& [popup, control] : controls) {
        const engine::GameObject* shown = popup.get();
        engine::SetActive(control, shown && shown->activeInHierarchy());
    }
}

}  // namespace kelvan
