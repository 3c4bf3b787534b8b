/*
 * Sends one toy command per button and shows the answers, which arrive separately through five
 * link subscriptions. Button handlers get the link from Link(), which also plays the click sound,
 * and do nothing to the toy when it is null. Answers are written by the callbacks set in OnEnable
 * and dropped in OnDisable. Infrared is the exception: Update reads the receivers' state from the
 * link while infraredOn_ is set.
 */
#include "console/SpecialCommandsController.h"

#include <algorithm>
#include <string>

#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace kelvan {

namespace {

// A label that no longer exists is skipped, so callbacks can write without checking.
void Write(const engine::Weak<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get()) t->text = std::move(text);
}

// A value without a known name is shown as its number, so an unexpected answer from the toy can
// still be read.
template <typename Enum>
std::string NameOf(Enum value) {
    const auto name = BLECodes::EnumName(value);
    return name ? std::string(*name) : std::to_string(static_cast<int>(value));
}

}  // namespace

// Call it once per click, because each call plays the sound. Code that runs without a click, such
// as Update, uses ExistingLink directly.
BLEManager* SpecialCommandsController::Link() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    return ExistingLink(engine());
}

void SpecialCommandsController::OnEnable() {
    BLEManager* link = ExistingLink(engine());
    specialMode_.Subscribe(link, [this](SpecialMode mode, SpecialModeState state) {
        const std::string text = "Toy: " + NameOf(state);
        if (mode == SpecialMode::GUARD_MODE) Write(guardText, "Guard mode " + text);
        if (mode == SpecialMode::CHASE) Write(chaseText, "Chase " + text);
    });
    // Alarm and guard mode reports share one label, so the latest of the two is what shows.
    guardAlarm_.Subscribe(link, [this](BLECodes::GuardModeAlarmState state) {
        Write(guardText, "Guard alarm: " + NameOf(state));
    });
    volumeReceived_.Subscribe(link, [this](std::uint8_t v) {
        // Taking over the toy's value makes the next step up or down start from what the toy
        // really has.
        volume = v;
        Write(volumeText, "Toy: volume " + std::to_string(v));
    });
    firmwareReceived_.Subscribe(
        link, [this](std::uint8_t v) { Write(firmwareText, "Toy: version " + std::to_string(v)); });
    squeakReceived_.Subscribe(
        link, [this](std::uint8_t v) { Write(squeakText, "Toy: level " + std::to_string(v)); });
}

void SpecialCommandsController::OnDisable() {
    specialMode_.Reset();
    guardAlarm_.Reset();
    volumeReceived_.Reset();
    firmwareReceived_.Reset();
    squeakReceived_.Reset();
}

void SpecialCommandsController::Start() {
    for (const auto* label :
         {&guardText, &chaseText, &volumeText, &firmwareText, &squeakText, &powerText})
        Write(*label, "-");
    Write(infraredText, "Reporting off");
}

void SpecialCommandsController::Update(float deltaTime) {
    // The receivers' state is kept by the link; shown live while reporting is on.
    if (const BLEManager* link = ExistingLink(engine()); link && infraredOn_) {
        Write(infraredText, link->IRStateReceived
                                ? std::string("Left ") + (link->_IRLeft ? "sees" : "dark") +
                                      ", right " + (link->_IRRight ? "sees" : "dark")
                                : std::string("Reporting on, nothing received yet"));
    }
    // The base polls the device back key here; without this call the key would stop working in
    // this scene.
    TestSceneController::Update(deltaTime);
}

void SpecialCommandsController::OnTriggerGuardModeButtonClicked() {
    if (BLEManager* link = Link()) link->TriggerGuardMode();
    Write(guardText, "Guard mode asked to start");
}

void SpecialCommandsController::OnExitGuardModeButtonClicked() {
    if (BLEManager* link = Link()) link->ExitGuardMode();
    Write(guardText, "Guard mode asked to stop");
}

void SpecialCommandsController::OnQueryChaseButtonClicked() {
    if (BLEManager* link = Link()) link->QuerySpecialModeState(SpecialMode::CHASE);
}

void SpecialCommandsController::OnInfraredOnButtonClicked() {
    if (BLEManager* link = Link()) link->SetIRStateReporting(1);
    // From now on Update owns the infrared label and rewrites it for as long as a link exists.
    infraredOn_ = true;
}

void SpecialCommandsController::OnInfraredOffButtonClicked() {
    if (BLEManager* link = Link()) link->SetIRStateReporting(0);
    // If the flag stayed set, Update would replace the text written below on its next run.
    infraredOn_ = false;
    Write(infraredText, "Reporting off");
}

void SpecialCommandsController::SetVolume(int value) {
    // Keeps the value within a byte before the cast: 250 + 16 becomes 255 instead of wrapping to
    // 10, and 10 - 16 becomes 0.
    volume = std::clamp(value, 0, 255);
    if (BLEManager* link = Link()) {
        link->SetToyVolume(static_cast<std::uint8_t>(volume));
        // Asks for the value back after setting it. The label changes only when the answer reaches
        // the volumeReceived_ callback.
        link->CheckToyVolume();
    }
}

void SpecialCommandsController::OnVolumeDownButtonClicked() {
    SetVolume(volume - VOLUME_STEP);
}

void SpecialCommandsController::OnVolumeUpButtonClicked() {
    SetVolume(volume + VOLUME_STEP);
}

void SpecialCommandsController::OnCheckVolumeButtonClicked() {
    if (BLEManager* link = Link()) link->CheckToyVolume();
}

void SpecialCommandsController::OnFirmwareVersionButtonClicked() {
    if (BLEManager* link = Link()) link->RequestFirmwareVersion();
}

void SpecialCommandsController::OnSqueakLevelButtonClicked() {
    if (BLEManager* link = Link()) link->GetSqueakLevel();
}

void SpecialCommandsController::OnPowerDownButtonClicked() {
    if (BLEManager* link = Link()) link->PowerDownToy();
    Write(powerText, "Power down sent; the link drops when the toy goes");
}

}  // namespace kelvan
