#include "drive/BuddyControlController.h"

#include <string>

#include "app/Constants.h"
#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "drive/BuddyControlSequenceButtonController.h"
#include "drive/DrivingCommand.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "ui/SlideIntoPosition.h"

namespace kelvan {

namespace {

constexpr const char* kEnableRoutine = "EnableAnimations";
constexpr const char* kTouchRoutine = "JoystickTouched";
constexpr const char* kStopQueueRoutine = "EnqueueCenterNoseAndStopDrivingCommands";
constexpr const char* kVoiceRoutine = "PlayVoiceLine";
constexpr float kCommandGap = 0.1f;
constexpr float kMusicFade = 0.5f;

}  // namespace

// ------------------------------------------------------------------------- Class-wide state

BuddyControlController::SharedState& BuddyControlController::Shared(engine::Engine& engine) {
    return engine.ClassWide<SharedState>();
}

BuddyControlController::SharedState& BuddyControlController::shared() const {
    return Shared(engine());
}

bool BuddyControlController::IsInTurboMode() {
    engine::Engine* current = engine::Engine::Current();
    return current && Shared(*current).isInTurboMode;
}

bool BuddyControlController::GetIsSequenceRunning() {
    engine::Engine* current = engine::Engine::Current();
    return current && Shared(*current).isSequenceRunning;
}

std::uint8_t BuddyControlController::GetSequenceRunning() {
    engine::Engine* current = engine::Engine::Current();
    return current ? Shared(*current).sequenceRunning : 0;
}

// -------------------------------------------------------------------------------- Lifecycle

void BuddyControlController::OnEnable() {
    BLEManager* link = ExistingLink(engine());
    if (!link) return;
    buttonSubscription_ = BuddyControlSequenceButtonController::eventHandler(engine()).Subscribe(
        [this](const std::string& name) { EventListener(name); });
    sequenceEnded_.Subscribe(
        link, [this](SequenceType type, std::uint16_t id) { OnSequenceEnded(type, id); });
    squeakLevelReceived_.Subscribe(link,
                                   [this](std::uint8_t level) { OnSqueakLevelReceived(level); });
}

void BuddyControlController::OnDisable() {
    BuddyControlSequenceButtonController::eventHandler(engine()).Unsubscribe(buttonSubscription_);
    buttonSubscription_ = 0;
    sequenceEnded_.Reset();
    squeakLevelReceived_.Reset();
}

void BuddyControlController::Start() {
    hasReceivedSqueakLevel = false;
    if (BLEManager* link = ExistingLink(engine())) link->GetSqueakLevel();

    canJoystickSendCommands = false;
    lastH = lastV = 0;
    lastBLEUpdateTimer = enqueueBLETimer = 0;
    topRingGlowPosition = 0;
    canMoveForward = true;
    shared().isInTurboMode = false;

    displayRatioToReference =
        static_cast<float>(engine().screen().height) / SCREEN_HEIGHT_REFERENCE;

    if (engine::GameObject* turbo = turboButton.get())
        if (auto* image = turbo->GetComponent<engine::Image>())
            image->color = Constants::NON_TURBO_MODE_COLOR;
    SetRightHandMode();
    PopulateExpressionsWindow();
    PopulateImpressionsWindow();

    GameManager* game = GameManager::Instance();
    if (game && game->GetHasPlayedBuddyControl()) {
        SlideIntoPosition::SlideComponents(engine()).Raise(true);
        StartRoutine(kEnableRoutine, EnableAnimations(SEC_TO_COMPLETE_SLIDING));
    } else {
        if (game) game->SetHasPlayedBuddyControl(true);
        isInstructionsDisplayedDueToHelpButton = false;
        engine::SetActive(instructions, true);
    }

    shared().isSequenceRunning = shared().isAudioOnlyPlaying = false;
    timesToPlaySequence = 1;
    engine::SetActive(DisableUI, true);
    engine::SetActive(DisableJoystick, true);
    isUsingJoystick = isDrivenForwardThisTouch = didJoystickCancelVO = false;

    if (AudioManager* audio = AudioManager::Instance())
        audio->Loop(CHANNEL::MUSIC, AUDIO::MUS_BgLoop, kMusicFade);
}

engine::Routine BuddyControlController::EnableAnimations(float secondsDelay) {
    co_await engine::Seconds{secondsDelay};
    engine::SetActive(DisableUI, false);
    engine::SetActive(DisableJoystick, false);
    canJoystickSendCommands = true;
}

void BuddyControlController::Update(float deltaTime) {
    UpdateHandsHint();
    if (canJoystickSendCommands) JoystickUpdate(deltaTime);
    UpdateGlowRing(deltaTime);
    if (engine().input().GetBackKeyDown()) OnBackButtonClicked();
}

// ---------------------------------------------------------------------------------- Driving

bool BuddyControlController::JoystickTouchedNow() const {
    const engine::Joystick* stick = joystick.get();
    return stick && stick->IsTouched();
}

void BuddyControlController::JoystickUpdate(float deltaTime) {
    const engine::Joystick* stick = joystick.get();
    if (JoystickTouchedNow()) {
        if (!shared().isAudioOnlyPlaying) didJoystickCancelVO = true;
        if (!isUsingJoystick) {
            enqueueBLETimer = 0;
            StartRoutine(kTouchRoutine, JoystickTouched());
            StartStopQueueRefresh();
        }
        isUsingJoystick = true;
    } else if (isUsingJoystick) {
        isUsingJoystick = false;
        enqueueBLETimer = 0;
        isDrivenForwardThisTouch = false;
        StartStopQueueRefresh();
    }

    h = stick ? stick->Horizontal() : 0.0f;
    v = stick ? stick->Vertical() : 0.0f;

    lastBLEUpdateTimer += deltaTime;
    if (lastBLEUpdateTimer > msecBetweenBLEUpdates / 1000.0f) {
        lastBLEUpdateTimer = 0;
        TakeSample();
    }

    enqueueBLETimer += deltaTime;
    if (enqueueBLETimer > SEC_STOP_QUEUE_REFRESH) {
        enqueueBLETimer = 0;
        StartStopQueueRefresh();
    }
}

void BuddyControlController::TakeSample() {
    BLEManager* link = ExistingLink(engine());
    SharedState& state = shared();
    if (h != lastH || v != lastV) {
        if (state.isSequenceRunning) {
            if (state.sequenceTypeRunning == SequenceType::HIGH_LEVEL)
                StopRoutine("SequenceEndTimeout");
            state.isSequenceRunning = false;
            SetUIEnabledStatus(true, SEC_DELAY_AFTER_JOYSTICK_TO_ENABLE_UI);
        }
        lastH = h;
        lastV = v;
        std::int8_t speed = DrivingCommand::Speed(v, state.isInTurboMode);
        if (!canMoveForward) speed = 0;
        const std::int8_t direction = DrivingCommand::Direction(h);
        if (canMoveForward && speed > 0 && !isDrivenForwardThisTouch) {
            isDrivenForwardThisTouch = true;
            DrivenForwardVO();
        }
        v_sbyte = speed;
        h_sbyte = direction;
        if (link) link->SetRCDrivingSpeedAndDirection(speed, direction);
        const std::string line =
            "DrivingParams: " + std::to_string(speed) + ", " + std::to_string(direction);
        engine::Debug::Log(line);
        if (link) link->LogOutString(line);
    } else if (!JoystickTouchedNow() && !state.isSequenceRunning) {
        if (link) link->SetRCDrivingSpeedAndDirection(0, 0);
    }
}

engine::Routine BuddyControlController::JoystickTouched() {
    if (shared().isSequenceRunning) {
        canMoveForward = false;
        co_await engine::Seconds{SEC_DELAY_AFTER_JOYSTICK_TO_ENABLE_UI};
        canMoveForward = true;
    } else {
        canMoveForward = true;
        co_await engine::Seconds{kCommandGap};
    }
}

void BuddyControlController::StartStopQueueRefresh() {
    StartRoutine(kStopQueueRoutine, EnqueueCenterNoseAndStopDrivingCommands());
}

engine::Routine BuddyControlController::EnqueueCenterNoseAndStopDrivingCommands() {
    if (shared().isSequenceRunning) {
        if (BLEManager* link = ExistingLink(engine())) link->StopSequenceQueuePlayback();
        co_await engine::Seconds{kCommandGap};
        if (BLEManager* link = ExistingLink(engine())) link->EnqueueStopDriving();
        co_return;
    }
    if (BLEManager* link = ExistingLink(engine())) {
        if (shared().isAudioOnlyPlaying)
            link->StopSequenceAllExceptAudio();
        else
            link->StopSequenceAll();
    }
    co_await engine::Seconds{kCommandGap};
    if (BLEManager* link = ExistingLink(engine())) link->StopSequenceQueuePlayback();
    co_await engine::Seconds{kCommandGap};
    if (BLEManager* link = ExistingLink(engine())) link->EnqueueNoseToFaceForwardThenStopDriving();
}

void BuddyControlController::DrivenForwardVO() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->IncrementTimesDrivenForward();
    if (game->GetTimesDrivenForward() == 0)
        StartRoutine(kVoiceRoutine, PlayAfter(1.0f, AUDIO::Ch3_Final_DxVox_BX_Friends_ahead));
}

engine::Routine BuddyControlController::PlayAfter(float seconds, AUDIO clip) {
    co_await engine::Seconds{seconds};
    PlayClip(CHANNEL::VO, clip);
}

void BuddyControlController::OnSqueakLevelReceived(std::uint8_t level) {
    if (hasReceivedSqueakLevel) return;
    hasReceivedSqueakLevel = true;
    if (level != 0)
        PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel);
}

// ---------------------------------------------------------------------------------- Buttons

void BuddyControlController::OnBackButtonClicked() {
    canJoystickSendCommands = false;
    if (BLEManager* link = ExistingLink(engine())) link->SetRCDrivingSpeedAndDirection(0, 0);
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Back);
    if (AudioManager* audio = AudioManager::Instance()) audio->Stop(CHANNEL::MUSIC, kMusicFade);
    if (!isRightHandSelected) MirrorSlideOutTargets();
    SlideIntoPosition::SlideComponents(engine()).Raise(false);
    if (GameManager* game = GameManager::Instance())
        StartRoutine(game->LoadSceneAfterDelay(std::string(SceneNames::MainMenuScene),
                                               SEC_TO_COMPLETE_SLIDING));
}

void BuddyControlController::OnHelpButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    isInstructionsDisplayedDueToHelpButton = true;
    engine::SetActive(instructions, true);
}

void BuddyControlController::OnCloseInstructionsButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    engine::SetActive(instructions, false);
    if (isInstructionsDisplayedDueToHelpButton) return;
    SlideIntoPosition::SlideComponents(engine()).Raise(true);
    StartRoutine(kEnableRoutine, EnableAnimations(SEC_TO_COMPLETE_SLIDING));
}

void BuddyControlController::ShowPanel(engine::Weak<engine::GameObject>& shown) {
    if (!engine::IsActiveSelf(shown)) PlayClip(CHANNEL::SFX, AUDIO::SFX_Toggle);
    for (engine::Weak<engine::GameObject>* panel :
         {&expressionsWindow, &recordWindow, &impressionsWindow})
        engine::SetActive(*panel, panel == &shown);
}

void BuddyControlController::OnDefaultButtonClicked() {
    ShowPanel(expressionsWindow);
}

void BuddyControlController::OnRecordButtonClicked() {
    ShowPanel(recordWindow);
}

void BuddyControlController::OnImpressionsButtonClicked() {
    ShowPanel(impressionsWindow);
}

void BuddyControlController::OnDisconnectBLEButtonClicked() {
    if (BLEManager* link = ExistingLink(engine())) link->DisconnectDevice();
}

}  // namespace kelvan
