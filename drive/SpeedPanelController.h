#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace kelvan {

// The speed gauge: polls the toy's driving speed once a second, shows it in three digits and
// turns a needle towards it, with running lights around the dial.
class SpeedPanelController : public engine::Component {
  public:
    static constexpr float SPEED_INTERVAL = 1.0f;
    static constexpr float LIGHT_PERIOD = 0.2f;

    float speedTimer = 0.0f;
    int speed = 0;
    engine::Weak<engine::Text> speed0;  // ones
    engine::Weak<engine::Text> speed1;  // tens
    engine::Weak<engine::Text> speed2;  // hundreds
    std::vector<engine::Weak<engine::GameObject>> lights;
    engine::Weak<engine::GameObject> pointerTransform;
    engine::Vector3 targetRotation{0, 180, -450};
    float turnRate = 40.0f;
    float targetDegrees = 0.0f;

    void OnDrivingSpeedReceived(std::int8_t report);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    engine::Routine Lights();
    void ShowLights(bool evenOnes);

    LinkSubscription<std::int8_t> speedReceived_{&BLEManager::OnDrivingSpeedReceived};
};

}  // namespace kelvan
