#pragma once

// BuddyControlController, the drive scene. Index:
//  - entering, leaving, the buttons and the joystick sampling (BuddyControlController.cpp)
//  - the expressions: start, end report, timeout, locking, voice lines (BuddyControlSequences.cpp)
//  - turbo, the hand layouts, the glow ring and the hands hint (BuddyControlArt.cpp)

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "audio/AudioIds.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "protocol/BLECodes.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class Joystick;
}  // namespace engine

namespace kelvan {

// Drives the toy with the on-screen joystick, switches turbo, plays the expressions, and lays
// the drive scene out for either hand.
class BuddyControlController : public engine::Component {
  public:
    using SequenceType = BLECodes::SequenceType;

    // Class-wide state, one per engine; entering the scene resets it.
    struct SharedState {
        bool isInTurboMode = false;
        bool isSequenceRunning = false;
        bool isAudioOnlyPlaying = false;
        SequenceType sequenceTypeRunning = SequenceType::HIGH_LEVEL;
        std::uint8_t sequenceRunning = 0;
        std::uint8_t audioSequenceEquivalent = 0;
    };
    static SharedState& Shared(engine::Engine& engine);
    static bool IsInTurboMode();
    static bool GetIsSequenceRunning();
    static std::uint8_t GetSequenceRunning();

    // ---- Constants
    static constexpr float SEC_TO_COMPLETE_SLIDING = 0.875f;
    static constexpr float SEC_DELAY_AFTER_JOYSTICK_TO_ENABLE_UI = 1.0f;
    static constexpr float SCREEN_HEIGHT_REFERENCE = 768.0f;
    static constexpr float SEC_SHOW_TURBO_ELECTRICITY = 1.5f;
    static constexpr float SEC_TIMEOUT_MARGIN_AFTER_SEQUENCE_SHOULD_END = 2.0f;
    static constexpr float SEC_TIMEOUT_MARGIN_AFTER_AUDIO_SHOULD_END = 0.5f;
    static constexpr float SEC_DELAY_AFTER_SEQ_TO_ENABLE_UI = 1.0f;
    static constexpr float SEC_STOP_QUEUE_REFRESH = 0.75f;
    static constexpr int SEQ_BUTTONS_PER_ROW = 1;
    static constexpr const char* EMOTIONS_ART_PREFIX = "BuddyControl_Seq_";
    static constexpr const char* IMPRESSIONS_ART_PREFIX = "BuddyControl_Imp_";
    static constexpr const char* SPRITE_FOLDER = "Sprites/BuddyControl/";
    static const std::vector<std::string> emotionsGroups;
    static const std::vector<std::string> impressions;
    static constexpr int NUM_TOP_RING_GLOW_POSITIONS = 20;
    static constexpr float RADIANS_PER_POSITION = 2 * std::numbers::pi_v<float> / 20;
    static constexpr int POSITIONS_BETWEEN_GREEN_GLOWS = 10;
    static constexpr float GREEN_GLOW_DISTANCE_FROM_CENTER = 241.6f;
    static constexpr float WHITE_GLOW_DISTANCE_FROM_CENTER = 238.0f;
    static constexpr engine::Vector2 TURBO_LABEL_POSITION{75.44f, -104.1001f};

    // ---- Settings given with the scene
    float msecBetweenBLEUpdates = 50.0f;
    float msecBetweenGlowUpdates = 50.0f;

    // ---- Scene objects given with the scene
    engine::Weak<engine::Joystick> joystick;
    engine::Weak<engine::GameObject> joystickParent;
    engine::Weak<engine::GameObject> turboButton;
    engine::Weak<engine::GameObject> instructions;
    engine::Weak<engine::GameObject> DisableUI;
    engine::Weak<engine::GameObject> DisableJoystick;
    engine::Weak<engine::GameObject> expressionsWindow;
    engine::Weak<engine::GameObject> recordWindow;
    engine::Weak<engine::GameObject> impressionsWindow;
    engine::Weak<engine::Image> joystickBase_NormalMode;
    engine::Weak<engine::Image> joystickBase_TurboMode;
    engine::Weak<engine::Image> joystickCircle1;
    engine::Weak<engine::Image> joystickCircle2;
    engine::Weak<engine::GameObject> electricityEffects_RightHandMode;
    engine::Weak<engine::GameObject> electricityEffects_LeftHandMode;
    engine::Weak<engine::GameObject> leftHandSelected;
    engine::Weak<engine::GameObject> leftHandUnselected;
    engine::Weak<engine::GameObject> rightHandSelected;
    engine::Weak<engine::GameObject> rightHandUnselected;
    engine::Weak<engine::GameObject> reversiblePanel;
    std::vector<engine::Weak<engine::GameObject>> objectImagesThatDontReverse;
    engine::Weak<engine::GameObject> hands;
    engine::Weak<engine::GameObject> moonriseLogo;
    engine::Vector3 moonriseLogoRightHandPosition{};
    engine::Weak<engine::GameObject> expressionsContent;
    engine::Weak<engine::GameObject> impressionsContent;
    engine::Weak<engine::GameObject> joystickGreenGlow;
    engine::Weak<engine::GameObject> joystickWhiteGlow;

    // ---- Controls
    void OnBackButtonClicked();
    void OnTurboModeButtonClicked();
    void ToggleLeftRightHandMode();
    void OnDefaultButtonClicked();
    void OnRecordButtonClicked();
    void OnImpressionsButtonClicked();
    void OnHelpButtonClicked();
    void OnCloseInstructionsButtonClicked();
    void OnDisconnectBLEButtonClicked();
    void OnSqueakLevelReceived(std::uint8_t level);
    void SetRightHandMode();
    void SetLeftHandMode();

    // ---- State, readable for the scene's other pieces
    float h = 0, v = 0;
    float lastH = 0, lastV = 0;
    std::int8_t h_sbyte = 0;
    std::int8_t v_sbyte = 0;
    float lastBLEUpdateTimer = 0;
    float enqueueBLETimer = 0;
    bool isUsingJoystick = false;
    bool canJoystickSendCommands = false;
    bool canMoveForward = true;
    bool isDrivenForwardThisTouch = false;
    bool didJoystickCancelVO = false;
    bool hasReceivedSqueakLevel = false;
    bool isInstructionsDisplayedDueToHelpButton = false;
    float displayRatioToReference = 1;
    bool isRightHandSelected = true;
    float lastGlowUpdateTimer = 0;
    std::uint16_t topRingGlowPosition = 0;
    std::string nameOfButtonClicked;
    int timesToPlaySequence = 1;
    std::vector<engine::Weak<engine::GameObject>> emotionsButtons;
    // Shown while the expression buttons are locked for a sequence: why they take no press.
    engine::Weak<engine::GameObject> actingBadge;
    // The lamp on the turbo button: lit with a tick while turbo is on, grey while it is off.
    engine::Weak<engine::GameObject> turboLampOn;
    engine::Weak<engine::GameObject> turboLampOff;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    // Driving.
    engine::Routine EnableAnimations(float secondsDelay);
    void JoystickUpdate(float deltaTime);
    void TakeSample();
    engine::Routine JoystickTouched();
    engine::Routine EnqueueCenterNoseAndStopDrivingCommands();
    void StartStopQueueRefresh();
    void DrivenForwardVO();
    engine::Routine PlayAfter(float seconds, AUDIO clip);
    bool JoystickTouchedNow() const;
    void ShowPanel(engine::Weak<engine::GameObject>& shown);

    // Expressions.
    void EventListener(const std::string& name);
    void PlaySequence();
    void PlayAudio();
    void OnSequenceEnded(SequenceType type, std::uint16_t id);
    engine::Routine SequenceEndTimeout(float maxDuration);
    void StartSequenceTimeout(float maxDuration);
    engine::Routine SendSequenceAfter(float seconds);
    void SetUIEnabledStatus(bool isEnabled, float delay);
    engine::Routine ApplyUIEnabledStatus(bool isEnabled, float delay);
    void ApplyUIEnabledStatus(bool isEnabled);
    void PlayPostSequenceVO();
    void PopulateExpressionsWindow();
    void PopulateImpressionsWindow();
    // The emotion whose button has this name, as an index into emotionsGroups; -1 for none.
    int FindEmotion(const std::string& buttonName) const;

    // Turbo, layouts, glow ring, hands hint.
    engine::Routine ShowElectricity();
    void HideElectricity();
    void MirrorSlideOutTargets();
    void UpdateHandsHint();
    void UpdateGlowRing(float deltaTime);
    void PlaceGlow(engine::GameObject* glow, float radius);
    void SetHandSelectorInteractable(bool interactable);

    SharedState& shared() const;

    engine::SubscriptionId buttonSubscription_ = 0;
    LinkSubscription<SequenceType, std::uint16_t> sequenceEnded_{&BLEManager::OnSequenceEnded};
    LinkSubscription<std::uint8_t> squeakLevelReceived_{&BLEManager::OnSqueakLevelReceived};
};

}  // namespace kelvan
