#pragma once

#include "engine/Component.h"
#include "engine/Weak.h"
#include "protocol/BLECodes.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class GameObject;
}

namespace kelvan {

class GuardModeButtonController;
class StatIconController;

// The toy status panel: polls the toy once a second and shows whether it is docked, chasing or
// alarmed, with the guard-mode button's look to match; starts and stops guard mode.
class ToyStatPanelController : public engine::Component {
  public:
    using SpecialMode = BLECodes::SpecialMode;
    using SpecialModeState = BLECodes::SpecialModeState;
    using GuardModeAlarmState = BLECodes::GuardModeAlarmState;

    static constexpr float TOY_STAT_INTERVAL = 1.0f;
    static constexpr float SEC_SHOW_ELECTRICITY = 1.0f;
    static constexpr float SEC_BEFORE_ALARM_VOICE = 2.0f;

    engine::Weak<StatIconController> chaseIconController;
    engine::Weak<StatIconController> alarmIconController;
    engine::Weak<StatIconController> dockedIconController;
    engine::Weak<GuardModeButtonController> guardModeController;
    engine::Weak<engine::GameObject> electricityLine;

    bool isHighAlertOn = false;
    bool isGuardModeOn = false;
    bool isGuardModeAlarmOn = false;
    bool isDocked = false;
    float toyStatTimer = 0.0f;

    void OnTriggerGuardModeButtonPressed();
    void OnExitGuardModeButtonPressed();
    void OnRequestButtonStateButtonPressed();
    void OnSpecialModeReportingReceived(SpecialMode mode, SpecialModeState state);
    void OnGuardModeAlarmReceived(GuardModeAlarmState state);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

  private:
    void QueryToyStat(BLEManager& link);
    void ShowState();
    engine::Routine ShowElectricity();
    engine::Routine AlarmVoice();

    LinkSubscription<SpecialMode, SpecialModeState> specialModeReceived_{
        &BLEManager::OnSpecialModeReportingReceived};
    LinkSubscription<GuardModeAlarmState> guardAlarmReceived_{
        &BLEManager::OnGuardModeAlarmReceived};
};

}  // namespace kelvan
