#include "drive/DirectionController.h"

#include "drive/Rotation.h"
#include "engine/GameObject.h"

namespace kelvan {

void DirectionController::OnEnable() {
    directionReceived_.Subscribe(
        ExistingLink(engine()), [this](std::int8_t report) { OnDrivingDirectionReceived(report); });
}

void DirectionController::OnDisable() {
    directionReceived_.Reset();
}

void DirectionController::Start() {
    if (BLEManager* link = ExistingLink(engine())) link->QueryDrivingDirection();
}

void DirectionController::Update(float deltaTime) {
    BLEManager* link = ExistingLink(engine());
    if (link && link->IsConnectedToToy()) {
        directionTimer -= deltaTime;
        if (directionTimer <= 0.0f) {
            link->QueryDrivingDirection();
            directionTimer = DIRECTION_INTERVAL;
        }
    }
    if (engine::GameObject* model = kelvaneTransform.get()) {
        auto& euler = model->rectTransform().localEulerAngles;
        euler = Rotation::RotateTowards(euler, targetRotation, turnRate * deltaTime);
    }
}

void DirectionController::OnDrivingDirectionReceived(std::int8_t report) {
    direction = report;
    targetDegrees = direction;
    targetRotation = {7.3f, static_cast<float>(direction) - 224, 0};
}

}  // namespace kelvan
