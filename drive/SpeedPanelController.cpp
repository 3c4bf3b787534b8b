#include "drive/SpeedPanelController.h"

#include <cstdlib>
#include <string>

#include "drive/Rotation.h"
#include "engine/GameObject.h"
#include "engine/WeakObject.h"
#include "engine/ui/Text.h"

namespace kelvan {

namespace {

void SetDigit(engine::Text* field, int digit) {
    if (field) field->text = std::to_string(digit);
}

}  // namespace

void SpeedPanelController::OnEnable() {
    speedReceived_.Subscribe(ExistingLink(engine()),
                             [this](std::int8_t report) { OnDrivingSpeedReceived(report); });
}

void SpeedPanelController::OnDisable() {
    speedReceived_.Reset();
}

void SpeedPanelController::Start() {
    speedTimer = 0.0f;
    StartRoutine("Lights", Lights());
    if (BLEManager* link = ExistingLink(engine())) link->QueryDrivingSpeed();
}

void SpeedPanelController::Update(float deltaTime) {
    BLEManager* link = ExistingLink(engine());
    if (link && link->IsConnectedToToy()) {
        speedTimer -= deltaTime;
        if (speedTimer <= 0.0f) {
            link->QueryDrivingSpeed();
            speedTimer = SPEED_INTERVAL;
        }
    }
    if (engine::GameObject* needle = pointerTransform.get()) {
        auto& euler = needle->rectTransform().localEulerAngles;
        euler = Rotation::RotateTowards(euler, targetRotation, turnRate * deltaTime);
    }
}

void SpeedPanelController::OnDrivingSpeedReceived(std::int8_t report) {
    // Reverse shows as the same speed forward.
    speed = std::abs(static_cast<int>(report));
    SetDigit(speed0.get(), speed % 10);
    SetDigit(speed1.get(), (speed / 10) % 10);
    SetDigit(speed2.get(), (speed / 100) % 10);
    targetDegrees = static_cast<float>(speed) / 100.0f * 180.0f;
    targetRotation = {0, 180, targetDegrees - 450};
}

engine::Routine SpeedPanelController::Lights() {
    for (;;) {
        ShowLights(true);
        co_await engine::Seconds{LIGHT_PERIOD};
        ShowLights(false);
        co_await engine::Seconds{LIGHT_PERIOD};
    }
}

void SpeedPanelController::ShowLights(bool evenOnes) {
    for (std::size_t i = 0; i < lights.size(); ++i)
        engine::SetActive(lights[i], (i % 2 == 0) == evenOnes);
}

}  // namespace kelvan
