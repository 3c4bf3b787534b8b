#include "toylink/BluetoothStatusController.h"

#include "engine/GameObject.h"
#include "toylink/BLEManager.h"

namespace kelvan {

void BluetoothStatusController::SetIndicators(engine::GameObject* onGO, engine::GameObject* offGO) {
    onGO_ = onGO ? onGO->weak() : engine::Weak<engine::GameObject>();
    offGO_ = offGO ? offGO->weak() : engine::Weak<engine::GameObject>();
}

void BluetoothStatusController::Update(float) {
    const BLEManager* link = BLEManager::Instance();
    const bool connected = link && link->IsConnectedToToy();
    if (auto* on = onGO_.get()) on->SetActive(connected);
    if (auto* off = offGO_.get()) off->SetActive(!connected);
}

}  // namespace kelvan
