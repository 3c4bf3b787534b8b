#include "drive/BuddyControlArtController.h"

#include "app/Constants.h"
#include "audio/PlayClip.h"
#include "drive/BuddyControlController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace kelvan {

namespace {

constexpr const char* kTimeoutRoutine = "RestoreAfterTimeout";

struct ArtEvent {
    BuddyControlArtController::BuddyControlArtHandler event;
};

}  // namespace

BuddyControlArtController::BuddyControlArtHandler&
BuddyControlArtController::buddyControlArtHandler(engine::Engine& engine) {
    return engine.ClassWide<ArtEvent>().event;
}

void BuddyControlArtController::OnEnable() {
    listener_ = buddyControlArtHandler(engine()).Subscribe(
        [this](const std::string& name, bool isInteractable) {
            BuddyControlArtListener(name, isInteractable);
        });
    sequenceEnded_.Subscribe(
        ExistingLink(engine()),
        [this](BLECodes::SequenceType type, std::uint16_t id) { OnSequenceEnded(type, id); });
}

void BuddyControlArtController::OnDisable() {
    buddyControlArtHandler(engine()).Unsubscribe(listener_);
    listener_ = 0;
    sequenceEnded_.Reset();
}

void BuddyControlArtController::OnButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (auto* image = GetComponent<engine::Image>()) image->color = Constants::BUTTON_PRESSED_COLOR;
    const std::string name = gameObject().name();
    buddyControlArtHandler(engine()).Raise(name, false);
    StopRoutine(kTimeoutRoutine);
    StartRoutine(kTimeoutRoutine, RestoreAfterTimeout());
}

bool BuddyControlArtController::SetControlInteractable(bool isInteractable) {
    if (auto* button = GetComponent<engine::Button>()) {
        button->SetInteractable(isInteractable);
        return true;
    }
    if (auto* toggle = GetComponent<engine::Toggle>()) {
        toggle->SetInteractable(isInteractable);
        return true;
    }
    return false;
}

void BuddyControlArtController::BuddyControlArtListener(const std::string& name,
                                                        bool isInteractable) {
    if (name == gameObject().name()) return;
    if (SetControlInteractable(isInteractable)) return;
    if (auto* image = GetComponent<engine::Image>())
        image->color = isInteractable ? engine::Color::White() : Constants::BUTTON_DISABLED_COLOR;
}

engine::Routine BuddyControlArtController::RestoreAfterTimeout() {
    co_await engine::Seconds{SEC_MAX_TOY_SEQUENCE_LENGTH};
    Restore();
}

void BuddyControlArtController::OnSequenceEnded(BLECodes::SequenceType type, std::uint16_t id) {
    const auto typeName = BLECodes::EnumName(type);
    engine::Debug::Log("BuddyControlArtController OnSequenceEnded type = " +
                       std::string(typeName ? *typeName : "?") + ", ID = " + std::to_string(id));
    if (type == BLECodes::SequenceType::HIGH_LEVEL &&
        id == BuddyControlController::GetSequenceRunning()) {
        StopRoutine(kTimeoutRoutine);
        Restore();
    }
}

void BuddyControlArtController::Restore() {
    const std::string name = gameObject().name();
    buddyControlArtHandler(engine()).Raise(name, true);
    if (auto* image = GetComponent<engine::Image>()) image->color = Constants::BUTTON_ENABLED_COLOR;
}

void BuddyControlArtControllerTurboGraphics::BuddyControlArtListener(const std::string& name,
                                                                     bool isInteractable) {
    if (name == gameObject().name()) return;
    if (SetControlInteractable(isInteractable)) return;
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    const bool turbo = BuddyControlController::IsInTurboMode();
    if (isInteractable) {
        image->color = turbo ? Constants::TURBO_MODE_COLOR : engine::Color::White();
        return;
    }
    const engine::Color rgb = turbo ? Constants::TURBO_MODE_COLOR : image->color;
    image->color = {rgb.r, rgb.g, rgb.b, Constants::DISABLED_ALPHA};
}

}  // namespace kelvan
