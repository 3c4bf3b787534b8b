/*
 * Picks one of two looks from a toggle at every LateUpdate, treating a missing toggle as off.
 */
#include "console/ToggleLook.h"

#include "engine/WeakObject.h"
#include "engine/ui/Toggle.h"

namespace kelvan {

void ToggleLook::LateUpdate() {
    const engine::Toggle* t = toggle.get();
    const bool on = t && t->isOn();
    engine::SetActive(onLook, on);
    engine::SetActive(offLook, !on);
}

}  // namespace kelvan
