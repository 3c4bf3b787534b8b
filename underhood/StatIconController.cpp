#include "underhood/StatIconController.h"

#include "engine/WeakObject.h"

namespace kelvan {

void StatIconController::SetOn() {
    on_ = true;
    engine::SetActive(onImage, true);
    engine::SetActive(offImage, false);
}

void StatIconController::SetOff() {
    on_ = false;
    engine::SetActive(onImage, false);
    engine::SetActive(offImage, true);
}

}  // namespace kelvan
