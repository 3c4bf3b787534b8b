// The drive scene's looks: turbo, the two hand layouts, the glow ring and the hands hint.

#include <cmath>
#include <numbers>

#include "app/Constants.h"
#include "app/GameManager.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "drive/BuddyControlController.h"
#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LightningPath.h"
#include "ui/SlideIntoPosition.h"

namespace kelvan {

namespace {

constexpr const char* kElectricityRoutine = "ShowElectricity";

void Tint(const engine::Weak<engine::Image>& image, engine::Color color) {
    if (engine::Image* i = image.get()) i->color = color;
}

void SetScale(engine::GameObject* object, float x) {
    if (object) object->rectTransform().localScale = {x, 1, 1};
}

// Every lightning path under the object, inactive ones included.
void CollectPaths(engine::GameObject& object, std::vector<engine::LightningPath*>& paths) {
    for (engine::LightningPath* path : object.GetComponents<engine::LightningPath>())
        paths.push_back(path);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        CollectPaths(*object.GetChild(i), paths);
}

}  // namespace

// ------------------------------------------------------------------------------------ Turbo

void BuddyControlController::OnTurboModeButtonClicked() {
    SharedState& state = shared();
    state.isInTurboMode = !state.isInTurboMode;
    GameManager* game = GameManager::Instance();
    AudioManager* audio = AudioManager::Instance();
    engine::Image* turboImage =
        turboButton.get() ? turboButton.get()->GetComponent<engine::Image>() : nullptr;
    engine::SetActive(turboLampOn, state.isInTurboMode);
    engine::SetActive(turboLampOff, !state.isInTurboMode);

    if (state.isInTurboMode) {
        if (game) game->setEnteringTurboMode(true);
        if (audio) audio->Play(CHANNEL::SFX, AUDIO::SFX_TurboOn);
        if (turboImage) turboImage->color = Constants::TURBO_MODE_COLOR;
        if (engine::Image* normal = joystickBase_NormalMode.get()) normal->SetEnabled(false);
        if (engine::Image* turbo = joystickBase_TurboMode.get())
            turbo->gameObject().SetActive(true);
        Tint(joystickCircle1, Constants::TURBO_MODE_COLOR);
        Tint(joystickCircle2, Constants::TURBO_MODE_COLOR);
        StopRoutine(kElectricityRoutine);
        engine::GameObject* effect = isRightHandSelected ? electricityEffects_RightHandMode.get()
                                                         : electricityEffects_LeftHandMode.get();
        if (effect) {
            std::vector<engine::LightningPath*> paths;
            CollectPaths(*effect, paths);
            for (engine::LightningPath* path : paths) {
                path->boltColor = Constants::ELECTRICITY_TINT;
                path->glowColor = Constants::TURBO_MODE_COLOR;
            }
        }
        StartRoutine(kElectricityRoutine, ShowElectricity());
        return;
    }

    if (game) game->setEnteringTurboMode(false);
    if (audio) audio->Play(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (turboImage) turboImage->color = Constants::NON_TURBO_MODE_COLOR;
    if (engine::Image* normal = joystickBase_NormalMode.get()) {
        normal->SetEnabled(true);
        normal->color = Constants::NON_TURBO_MODE_COLOR;
    }
    if (engine::Image* turbo = joystickBase_TurboMode.get()) turbo->gameObject().SetActive(false);
    Tint(joystickCircle1, Constants::NON_TURBO_MODE_COLOR);
    Tint(joystickCircle2, Constants::NON_TURBO_MODE_COLOR);
    StopRoutine(kElectricityRoutine);
    HideElectricity();
}

engine::Routine BuddyControlController::ShowElectricity() {
    engine::SetActive(
        isRightHandSelected ? electricityEffects_RightHandMode : electricityEffects_LeftHandMode,
        true);
    co_await engine::Seconds{SEC_SHOW_TURBO_ELECTRICITY};
    HideElectricity();
}

void BuddyControlController::HideElectricity() {
    engine::SetActive(electricityEffects_RightHandMode, false);
    engine::SetActive(electricityEffects_LeftHandMode, false);
}

// ---------------------------------------------------------------------------------- Layouts

void BuddyControlController::ToggleLeftRightHandMode() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (isRightHandSelected)
        SetLeftHandMode();
    else
        SetRightHandMode();
}

void BuddyControlController::SetRightHandMode() {
    isRightHandSelected = true;
    engine::SetActive(leftHandUnselected, true);
    engine::SetActive(rightHandSelected, true);
    engine::SetActive(leftHandSelected, false);
    engine::SetActive(rightHandUnselected, false);

    SetScale(reversiblePanel.get(), 1);
    for (const auto& object : objectImagesThatDontReverse)
        SetScale(object.get(), 1);
    if (engine::GameObject* turbo = turboButton.get(); turbo && turbo->childCount() > 0) {
        engine::GameObject* label = turbo->GetChild(0);
        SetScale(label, 1);
        label->rectTransform().anchoredPosition = TURBO_LABEL_POSITION;
    }
    if (engine::Joystick* stick = joystick.get()) {
        stick->SetAnchor(engine::Joystick::Anchor::Right);
        stick->Reposition();
    }
    if (engine::GameObject* logo = moonriseLogo.get()) {
        auto& rect = logo->rectTransform();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = {moonriseLogoRightHandPosition.x, moonriseLogoRightHandPosition.y};
    }
    if (engine::GameObject* content = expressionsContent.get())
        content->rectTransform().anchoredPosition = {0, 0};
}

void BuddyControlController::SetLeftHandMode() {
    isRightHandSelected = false;
    // The mirrored panel moves the selector's images; which of them show stays the same.
    engine::SetActive(leftHandUnselected, true);
    engine::SetActive(rightHandSelected, true);
    engine::SetActive(leftHandSelected, false);
    engine::SetActive(rightHandUnselected, false);

    SetScale(reversiblePanel.get(), -1);
    for (const auto& object : objectImagesThatDontReverse)
        SetScale(object.get(), -1);
    if (engine::GameObject* turbo = turboButton.get(); turbo && turbo->childCount() > 0) {
        engine::GameObject* label = turbo->GetChild(0);
        SetScale(label, -1);
        label->rectTransform().anchoredPosition = {-TURBO_LABEL_POSITION.x, TURBO_LABEL_POSITION.y};
    }
    if (engine::Joystick* stick = joystick.get()) {
        stick->SetAnchor(engine::Joystick::Anchor::Left);
        stick->Reposition();
    }
    engine::SetActive(hands, true);
    if (engine::GameObject* logo = moonriseLogo.get()) {
        auto& rect = logo->rectTransform();
        rect.anchorMin = rect.anchorMax = {1, 0};
        rect.anchoredPosition = {-moonriseLogoRightHandPosition.x, moonriseLogoRightHandPosition.y};
    }
    if (engine::GameObject* content = expressionsContent.get())
        content->rectTransform().anchoredPosition = {-20, 0};
}

// Our sliding components count their off-screen start from the laid-out place, so the mirrored
// offsets are taken from where the objects stand now.
void BuddyControlController::MirrorSlideOutTargets() {
    if (engine::GameObject* group = joystickParent.get())
        if (auto* slide = group->GetComponent<SlideIntoPosition>())
            slide->startingPositionOffscreen =
                group->rectTransform().anchoredPosition - slide->startingPositionOffset;
    if (engine::GameObject* logo = moonriseLogo.get())
        if (auto* slide = logo->GetComponent<SlideIntoPosition>()) {
            const engine::Vector2 position = logo->rectTransform().anchoredPosition;
            slide->startingPositionOffscreen =
                position +
                engine::Vector2{-slide->startingPositionOffset.x, slide->startingPositionOffset.y};
            slide->SetEndingPositionOnScreen(position.x, position.y);
        }
}

void BuddyControlController::SetHandSelectorInteractable(bool interactable) {
    for (const auto* selector : {&leftHandUnselected, &rightHandSelected})
        if (engine::GameObject* o = selector->get())
            if (auto* button = o->GetComponent<engine::Button>())
                button->SetInteractable(interactable);
}

// ----------------------------------------------------------------- Hands hint and glow ring

void BuddyControlController::UpdateHandsHint() {
    if (JoystickTouchedNow())
        engine::SetActive(hands, false);
    else if (!shared().isSequenceRunning)
        engine::SetActive(hands, true);
}

void BuddyControlController::UpdateGlowRing(float deltaTime) {
    lastGlowUpdateTimer += deltaTime;
    if (lastGlowUpdateTimer <= msecBetweenGlowUpdates / 1000.0f) return;
    lastGlowUpdateTimer = 0;

    topRingGlowPosition =
        static_cast<std::uint16_t>((topRingGlowPosition + 1) % NUM_TOP_RING_GLOW_POSITIONS);
    if (topRingGlowPosition % POSITIONS_BETWEEN_GREEN_GLOWS == 0) {
        engine::SetActive(joystickWhiteGlow, false);
        PlaceGlow(joystickGreenGlow.get(), GREEN_GLOW_DISTANCE_FROM_CENTER);
        return;
    }
    engine::SetActive(joystickGreenGlow, false);
    if (topRingGlowPosition % (POSITIONS_BETWEEN_GREEN_GLOWS / 2) == 0) {
        engine::SetActive(joystickWhiteGlow, false);
        return;
    }
    PlaceGlow(joystickWhiteGlow.get(), WHITE_GLOW_DISTANCE_FROM_CENTER);
}

void BuddyControlController::PlaceGlow(engine::GameObject* glow, float radius) {
    if (!glow) return;
    const float angle = std::numbers::pi_v<float> / 2 - topRingGlowPosition * RADIANS_PER_POSITION;
    glow->SetActive(true);
    glow->rectTransform().anchoredPosition = {std::cos(angle) * radius * displayRatioToReference,
                                              std::sin(angle) * radius * displayRatioToReference};
}

}  // namespace kelvan
