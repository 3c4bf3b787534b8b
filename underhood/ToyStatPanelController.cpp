#include "underhood/ToyStatPanelController.h"

#include "audio/PlayClip.h"
#include "drive/GuardModeButtonController.h"
#include "engine/WeakObject.h"
#include "underhood/StatIconController.h"

namespace kelvan {

namespace {

constexpr const char* kElectricityRoutine = "ShowElectricity";
constexpr const char* kAlarmVoiceRoutine = "AlarmVoice";

}  // namespace

void ToyStatPanelController::OnEnable() {
    BLEManager* link = ExistingLink(engine());
    specialModeReceived_.Subscribe(link, [this](SpecialMode mode, SpecialModeState state) {
        OnSpecialModeReportingReceived(mode, state);
    });
    guardAlarmReceived_.Subscribe(
        link, [this](GuardModeAlarmState state) { OnGuardModeAlarmReceived(state); });
}

void ToyStatPanelController::OnDisable() {
    specialModeReceived_.Reset();
    guardAlarmReceived_.Reset();
}

void ToyStatPanelController::Update(float deltaTime) {
    BLEManager* link = ExistingLink(engine());
    // Without the toy the panel keeps its last icons and asks nothing.
    if (link && link->IsConnectedToToy()) {
        toyStatTimer -= deltaTime;
        if (toyStatTimer <= 0.0f) {
            QueryToyStat(*link);
            toyStatTimer = TOY_STAT_INTERVAL;
        }
        isDocked = link->IsDocked();
    }
    ShowState();
}

void ToyStatPanelController::QueryToyStat(BLEManager& link) {
    link.RequestButtonState();
    link.QuerySpecialModeState(SpecialMode::CHASE);
    link.QuerySpecialModeState(SpecialMode::HIGH_ALERT);
    link.QuerySpecialModeState(SpecialMode::GUARD_MODE);
}

void ToyStatPanelController::ShowState() {
    if (StatIconController* docked = dockedIconController.get())
        isDocked ? docked->SetOn() : docked->SetOff();
    GuardModeButtonController* guard = guardModeController.get();
    if (guard) {
        if (!isDocked)
            guard->SetNeutral();
        else if (isGuardModeOn)
            guard->SetPulsing();
        else
            guard->SetOn();
    }
    const bool alarmed = isHighAlertOn || isGuardModeAlarmOn;
    if (StatIconController* alarm = alarmIconController.get())
        alarmed ? alarm->SetOn() : alarm->SetOff();
    if (alarmed && guard) guard->SetNeutral();
}

void ToyStatPanelController::OnSpecialModeReportingReceived(SpecialMode mode,
                                                            SpecialModeState state) {
    const bool started = state == SpecialModeState::STARTED;
    switch (mode) {
        case SpecialMode::GUARD_MODE:
            isGuardModeOn = started;
            break;
        case SpecialMode::HIGH_ALERT:
            isHighAlertOn = started;
            break;
        case SpecialMode::CHASE:
            if (StatIconController* chase = chaseIconController.get())
                started ? chase->SetOn() : chase->SetOff();
            break;
        default:
            break;
    }
}

void ToyStatPanelController::OnGuardModeAlarmReceived(GuardModeAlarmState state) {
    if (state != GuardModeAlarmState::SOUNDING) {
        isGuardModeAlarmOn = false;
        return;
    }
    // One voice line per sounding: a repeated report of the same alarm stays quiet.
    if (!isGuardModeAlarmOn) StartRoutine(kAlarmVoiceRoutine, AlarmVoice());
    isGuardModeAlarmOn = true;
}

engine::Routine ToyStatPanelController::AlarmVoice() {
    co_await engine::Seconds{SEC_BEFORE_ALARM_VOICE};
    PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_What_what_what_what_is_that);
}

void ToyStatPanelController::OnTriggerGuardModeButtonPressed() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Select);
    if (BLEManager* link = ExistingLink(engine())) link->TriggerGuardMode();
    StartRoutine(kElectricityRoutine, ShowElectricity());
}

engine::Routine ToyStatPanelController::ShowElectricity() {
    engine::SetActive(electricityLine, true);
    co_await engine::Seconds{SEC_SHOW_ELECTRICITY};
    engine::SetActive(electricityLine, false);
}

void ToyStatPanelController::OnExitGuardModeButtonPressed() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (BLEManager* link = ExistingLink(engine())) link->ExitGuardMode();
}

void ToyStatPanelController::OnRequestButtonStateButtonPressed() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (BLEManager* link = ExistingLink(engine())) link->RequestButtonState();
}

}  // namespace kelvan
