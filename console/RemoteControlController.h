#pragma once

#include <cstdint>

#include "console/TestSceneController.h"
#include "engine/Weak.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class Text;
}

namespace kelvan {

class ConsoleSlider;

// The remote-control test scene: raw speed and direction set on sliders or in steps and sent
// together at most every 50 ms while they change, the three separate driving commands, and the
// speed and direction the toy reports.
class RemoteControlController : public TestSceneController {
  public:
    static constexpr float SEC_BETWEEN_COMMANDS = 0.05f;
    static constexpr float SEC_BETWEEN_QUERIES = 0.25f;
    static constexpr int STEP = 16;

    engine::Weak<engine::Text> speedText;
    engine::Weak<engine::Text> directionText;
    engine::Weak<engine::Text> distanceText;
    engine::Weak<engine::Text> reportedText;
    engine::Weak<ConsoleSlider> speedSlider;
    engine::Weak<ConsoleSlider> directionSlider;

    int speed = 0;
    int direction = 0;
    int distance = 0;
    int reportedSpeed = 0;
    int reportedDirection = 0;

    void OnSpeedDownButtonClicked() { Change(speed, -STEP); }
    void OnSpeedUpButtonClicked() { Change(speed, STEP); }
    void OnDirectionDownButtonClicked() { Change(direction, -STEP); }
    void OnDirectionUpButtonClicked() { Change(direction, STEP); }
    void OnDistanceDownButtonClicked() { Change(distance, -STEP); }
    void OnDistanceUpButtonClicked() { Change(distance, STEP); }
    void OnSpeedSliderChanged(int value) { Set(speed, value); }
    void OnDirectionSliderChanged(int value) { Set(direction, value); }
    void OnStopDrivingButtonClicked();
    void OnSendSpeedButtonClicked();
    void OnSendDirectionButtonClicked();
    void OnSendDistanceButtonClicked();

    // A value moved by a step, kept to a signed byte.
    static int Stepped(int value, int step);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnLeaving() override;

  private:
    void Change(int& value, int step);
    void Set(int& value, int to);
    void Show();

    bool changed_ = false;
    float sinceCommand_ = SEC_BETWEEN_COMMANDS;
    float sinceQuery_ = 0.0f;
    bool leaving_ = false;
    LinkSubscription<std::int8_t> speedReceived_{&BLEManager::OnDrivingSpeedReceived};
    LinkSubscription<std::int8_t> directionReceived_{&BLEManager::OnDrivingDirectionReceived};
};

}  // namespace kelvan
