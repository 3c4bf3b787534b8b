#include "drive/SqueakMeterController.h"

#include <cmath>
#include <sstream>
#include <string>

#include "app/GameManager.h"
#include "audio/PlayClip.h"
#include "drive/MinutesBetween.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "protocol/BLECodes.h"
#include "protocol/SequenceTimes.h"

namespace kelvan {

namespace {

constexpr float kStopDelay = 0.05f;
constexpr float kSequenceDelay = 0.1f;
constexpr float kThanksMargin = 0.25f;

// As the device log shows numbers: "0.5", "1".
std::string ShortNumber(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

std::uint8_t SqueakMeterController::StretchFor(std::uint8_t level) {
    if (level < stretchSfx.size()) return stretchSfx[level];
    return stretchSfx.back();
}

float SqueakMeterController::FillAmount() const {
    const GameManager* game = GameManager::Instance();
    if (!game) return 0.0f;
    const double minutes = MinutesBetween(game->GetLastSqueakDateTime(), game->clock());
    if (minutes >= MAX_FILL_MINUTES) return 1.0f;
    // A clock set back before the last repair shows an empty can, not a negative one.
    if (minutes <= 0) return 0.0f;
    return static_cast<float>(minutes / MAX_FILL_MINUTES);
}

void SqueakMeterController::OnEnable() {
    squeakLevelReceived_.Subscribe(ExistingLink(engine()),
                                   [this](std::uint8_t level) { OnSqueakLevelReceived(level); });
}

void SqueakMeterController::OnDisable() {
    squeakLevelReceived_.Reset();
}

void SqueakMeterController::Start() {
    squeakyLevelTimer = 0.0f;
    if (BLEManager* link = ExistingLink(engine())) link->GetSqueakLevel();
    const float fill = FillAmount();
    SetFill(fill);
    engine::Debug::Log("fillButton.fillAmount = " + ShortNumber(fill));
}

void SqueakMeterController::OnSqueakLevelReceived(std::uint8_t level) {
    squeakyLevel = level;
    if (engine::GameObject* bar = fillRectTranform.get())
        bar->rectTransform().sizeDelta.x = level * PIXELS_PER_FILL_SLOT;
    if (BLEManager* link = ExistingLink(engine()))
        link->LogOutString("Squeak Level = " + std::to_string(level));
    oilCanState = level != 0 ? OilCanState::Fill : OilCanState::Disable;
}

void SqueakMeterController::Update(float deltaTime) {
    switch (oilCanState) {
        case OilCanState::Disable:
            SetRepairInteractable(false);
            SetFill(0.0f);
            break;
        case OilCanState::Fill: {
            BLEManager* link = ExistingLink(engine());
            if (link && link->IsConnectedToToy()) {
                squeakyLevelTimer -= deltaTime;
                if (squeakyLevelTimer <= 0.0f) {
                    link->GetSqueakLevel();
                    squeakyLevelTimer = SQUEAKY_LEVEL_INTERVAL;
                }
            }
            const float fill = FillAmount();
            SetFill(fill);
            if (std::abs(fill - 1.0f) <= 1e-6f)
                oilCanState = OilCanState::EnableButton;
            else
                SetRepairInteractable(false);
            break;
        }
        case OilCanState::EnableButton:
            SetRepairInteractable(true);
            break;
        case OilCanState::Idle:
            break;
    }
}

void SqueakMeterController::OnRepairButtonPressed() {
    oilCanState = OilCanState::Disable;
    StartRoutine("Stretch", Stretch());
    if (GameManager* game = GameManager::Instance()) game->SetLastSqueakDateTime(game->clock());
}

void SqueakMeterController::OnMeterButtonPressed() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_WheelSqueak);
}

void SqueakMeterController::OnSetSqueakyLevelButtonPressed() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (BLEManager* link = ExistingLink(engine())) {
        link->SetSqueakLevel(4);
        link->GetSqueakLevel();
    }
}

engine::Routine SqueakMeterController::Stretch() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Repair);
    if (BLEManager* link = ExistingLink(engine())) link->EnableAppMode(true);
    co_await engine::Seconds{kStopDelay};
    if (BLEManager* link = ExistingLink(engine())) link->StopSequenceAll();
    co_await engine::Seconds{kSequenceDelay};
    if (squeakyLevel >= stretchSfx.size())
        engine::Debug::LogWarning("Squeak level " + std::to_string(squeakyLevel) +
                                  " has no stretch of its own; the level-5 stretch plays.");
    const std::uint8_t id = StretchFor(squeakyLevel);
    if (BLEManager* link = ExistingLink(engine())) {
        link->PlaySequence(static_cast<std::uint8_t>(BLECodes::SequenceType::HIGH_LEVEL), id);
        link->EnableAppMode(false);
        link->DecrementSqueakLevel();
        link->GetSqueakLevel();
    }
    oilCanState = OilCanState::Fill;
    co_await engine::Seconds{SequenceTimes::GetTotalDuration(id) + kThanksMargin};
    PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Squeak_eliminate_nated_thank_you_ver_very_kind);
}

void SqueakMeterController::SetRepairInteractable(bool interactable) {
    if (engine::Button* button = squeakyButton.get()) button->SetInteractable(interactable);
}

void SqueakMeterController::SetFill(float amount) {
    if (engine::Image* image = fillButton.get()) image->SetFillAmount(amount);
}

}  // namespace kelvan
