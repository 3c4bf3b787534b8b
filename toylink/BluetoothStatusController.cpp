#include "toylink/BluetoothStatusController.h"

#include "engine/GameObject.h"
#include "engine/WeakObject.h"
#include "toylink/BLEManager.h"

namespace kelvan {

void BluetoothStatusController::SetIndicators(engine::GameObject* onGO, engine::GameObject* offGO) {
    onGO_ = engine::WeakRef(onGO);
    offGO_ = engine::WeakRef(offGO);
}

void BluetoothStatusController::Update(float) {
    const BLEManager* link = BLEManager::Instance();
    const bool connected = link && link->IsConnectedToToy();
    engine::SetActive(onGO_, connected);
    engine::SetActive(offGO_, !connected);
}

}  // namespace kelvan
