/*
 * Declares a test scene controller whose button handlers send commands and whose subscriptions
 * bring the answers back. The scene builder fills the public labels and binds the buttons to the
 * public handlers; Start then writes the labels' first texts. The subscriptions name their events
 * here but get a link only in OnEnable.
 */
#pragma once

#include <cstdint>

#include "console/TestSceneController.h"
#include "engine/Weak.h"
#include "protocol/BLECodes.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class Text;
}

namespace kelvan {

// The special-commands test scene: guard mode, the chase query, infrared reporting with the
// receivers' live state, volume, firmware version, squeak level and power down, each shown
// with what the toy answered.
class SpecialCommandsController : public TestSceneController {
  public:
    using SpecialMode = BLECodes::SpecialMode;
    using SpecialModeState = BLECodes::SpecialModeState;
    // From 128, eight steps reach either end: 128 + 8 * 16 is 256, which SetVolume limits to 255,
    // and eight steps down give 0.
    static constexpr int VOLUME_STEP = 16;

    engine::Weak<engine::Text> guardText;
    engine::Weak<engine::Text> chaseText;
    engine::Weak<engine::Text> infraredText;
    engine::Weak<engine::Text> volumeText;
    engine::Weak<engine::Text> firmwareText;
    engine::Weak<engine::Text> squeakText;
    engine::Weak<engine::Text> powerText;

    // The last volume asked for or reported by the toy. The steps count from it, so 128 is the
    // starting point until an answer arrives.
    int volume = 128;

    void OnTriggerGuardModeButtonClicked();
    void OnExitGuardModeButtonClicked();
    void OnQueryChaseButtonClicked();
    void OnInfraredOnButtonClicked();
    void OnInfraredOffButtonClicked();
    void OnVolumeDownButtonClicked();
    void OnVolumeUpButtonClicked();
    void OnCheckVolumeButtonClicked();
    void OnFirmwareVersionButtonClicked();
    void OnSqueakLevelButtonClicked();
    void OnPowerDownButtonClicked();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    BLEManager* Link();
    void SetVolume(int value);

    // Whether Update shows the receivers' live state; it follows the two infrared buttons, not an
    // answer from the toy.
    bool infraredOn_ = false;
    LinkSubscription<SpecialMode, SpecialModeState> specialMode_{
        &BLEManager::OnSpecialModeReportingReceived};
    LinkSubscription<BLECodes::GuardModeAlarmState> guardAlarm_{
        &BLEManager::OnGuardModeAlarmReceived};
    LinkSubscription<std::uint8_t> volumeReceived_{&BLEManager::OnToyVolumeReceived};
    LinkSubscription<std::uint8_t> firmwareReceived_{&BLEManager::OnFirmwareVersionReceived};
    LinkSubscription<std::uint8_t> squeakReceived_{&BLEManager::OnSqueakLevelReceived};
};

}  // namespace kelvan
