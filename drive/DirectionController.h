#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// The heading gauge: polls the toy's driving direction four times a second and turns a model
// of the toy towards it.
class DirectionController : public engine::Component {
  public:
    static constexpr float DIRECTION_INTERVAL = 0.25f;

    float directionTimer = 0.0f;
    std::int8_t direction = 0;
    engine::Weak<engine::GameObject> kelvaneTransform;
    engine::Vector3 targetRotation{7.3f, -224, 0};
    float turnRate = 40.0f;
    float targetDegrees = 0.0f;

    void OnDrivingDirectionReceived(std::int8_t report);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    LinkSubscription<std::int8_t> directionReceived_{&BLEManager::OnDrivingDirectionReceived};
};

}  // namespace kelvan
