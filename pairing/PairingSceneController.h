#pragma once

// PairingSceneController, the guide from Bluetooth start to an accepted toy. Index:
//  - scene start, the link's four progress callbacks and the search states with their timeouts
//  - toy authentication, the greeting and the first gesture request
//  - the toy watch that outlives the scene: the disconnected and fell-over popups
//  - button handlers, focus, and the parental-gate hand-off for other scenes

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "audio/AudioIds.h"
#include "engine/Event.h"
#include "engine/SceneSingleton.h"
#include "engine/Weak.h"
#include "protocol/BLECodes.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// Where the pairing flow stands.
enum class pairingState : std::uint8_t {
    LOADING_STATE = 0,     // Bluetooth start requested
    DETECTING_STATE = 1,   // scanning, first seconds
    SCANNING_STATE = 2,    // still scanning after the hold-near hint
    BLE_OFF_STATE = 3,     // Bluetooth is off, the turn-on popup is shown
    CONNECTING_STATE = 4,  // toy found, connection under way
    CONNECTED_STATE = 5,
    DISCONNECTED_STATE = 6,
    IDLE_STATE = 7,     // a result popup was closed
    TIMEOUT_STATE = 8,  // the toy-not-detected popup is shown
    EXITING_STATE = 9,  // link up and authenticating, or playing without the toy
};

// The value's name as written above; "UNKNOWN" for a value out of range.
std::string_view PairingStateName(pairingState state);

// Starts the toy link, scans, connects, has the toy accept this phone, greets it and sends the
// user to the main menu; then, kept alive with its popups across every scene, shows the
// toy-disconnected and toy-fell-over popups wherever the user is.
class PairingSceneController : public engine::SceneSingleton<PairingSceneController> {
  public:
    static constexpr float BLE_LOADING_TIMEOUT = 0.5f;
    static constexpr float TOY_DETECT_TIMEOUT = 5.0f;
    static constexpr float TOY_SCANNING_TIMEOUT = 10.0f;
    static constexpr float TOY_CONNECTING_TIMEOUT = 10.0f;
    static constexpr float SEC_BEFORE_SHOWING_HOLD_NEAR_POPUP = 5.0f;
    static constexpr float SEC_BEFORE_SHOWING_TOY_NOT_DETECTED_POPUP = 10.0f;
    static constexpr float SEC_DELAY_BETWEEN_POST_CONNECTION_SEQUENCES = 0.5f;
    static constexpr float SEC_TIMEOUT_BETWEEN_POST_CONNECTION_SEQUENCES = 2.0f;
    static constexpr float SEC_DELAY_FOR_BLE_TO_GET_ENABLED = 3.0f;
    static constexpr float SEC_TO_DISPLAY_ENABLING_BLE_TEXT = 2.0f;
    static constexpr float SEC_DELAY_TO_CLOSE_POPUP = 0.25f;
    // Gesture byte 1 bits of a toy lying on its nose, back or side.
    static constexpr std::uint8_t FALLEN_OVER_MASK = 0x26;
    // A fall popup brings the voice line when the stored count is a multiple of this.
    static constexpr int FALLS_BETWEEN_VOICE_LINES = 5;

    // ---- Scene objects, set by the scene builder
    engine::Weak<engine::GameObject> turnOnBTPopup;
    engine::Weak<engine::GameObject> turnOnBTPopupPromptText;
    engine::Weak<engine::GameObject> turnOnBTPopupEnablingText;
    engine::Weak<engine::GameObject> turnOnBTPopupAllowButton;
    engine::Weak<engine::GameObject> holdNearToyPopup;
    engine::Weak<engine::GameObject> toyNotDetectedPopup;
    engine::Weak<engine::GameObject> connectingPopup;
    engine::Weak<engine::GameObject> toyConnectedPopup;
    engine::Weak<engine::GameObject> toyDisconnectedPopup;
    engine::Weak<engine::GameObject> toyDetectedPressButtonPopup;
    // The press-button popup's text, and the hint in its place after a press came too early.
    engine::Weak<engine::GameObject> pressButtonPromptText;
    engine::Weak<engine::GameObject> pressButtonWaitingText;
    engine::Weak<engine::GameObject> functionUnavailablePopup;
    engine::Weak<engine::GameObject> toyFallenOverPopup;
    engine::Weak<engine::GameObject> parentalGatePopup;
    engine::Weak<engine::GameObject> PopupCanvas;
    // The small searching ring shown while a search runs under no popup.
    engine::Weak<engine::GameObject> searchingIndicator;

    // ---- Button handlers
    void StartPairingProcessFromButtonClick();
    void PlayWithoutToy();
    void AuthenticationButtonClicked();
    void OnBLEEnabledOKButtonClicked();
    void OnToyConnectedClosePopupButtonClicked();
    void OnToyDisconnectedClosePopupButtonClicked();
    void OnFunctionUnavailableOKButtonClicked();
    void OnLearnAboutToyButtonClicked();
    void OnHelpButtonClicked();
    void OnToyFallenOverOKButtonClicked();

    // ---- For the link and the other scenes
    // The link lost a toy that was up.
    void ToyDisconnected();
    void ShowFunctionUnavailablePopup();
    // The address the parental gate opens once passed.
    const std::string& GetURLToOpen() const { return urlToOpen; }
    void SetURLToOpen(std::string url) { urlToOpen = std::move(url); }
    // Hides the first eight popups (not the fell-over and parental-gate popups).
    void DeactivateAllPopups();

    // ---- State
    pairingState state = pairingState::LOADING_STATE;
    float timeout = 0.0f;  // seconds left in the current state
    float secElapsedSincePairingStarted = 0.0f;
    bool hasHoldNearPopupBeenShown = false;
    bool hasToyNotDetectedPopupBeenShown = false;
    bool hasPlayedPostConnectionSequence = false;
    bool isToyFallenOverPopupEnabled = true;
    bool buddyFellReportedToLocalytics = false;
    bool reInitBLEWhenRegainFocus = false;
    std::string urlToOpen;
    engine::Weak<BLEManager> BLEInstance;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnApplicationFocus(bool hasFocus) override;

  private:
    // Only the registered instance pairs; a later copy of the scene stays idle.
    bool IsTheInstance() const;
    void SurviveSceneChanges();
    void AssignLinkCallbacks(BLEManager& link);

    // ---- The link's progress
    void SetBLEStartingState();
    void StartPairingProcess();
    void StartedConnecting();
    void PairingSuccessfullyCompleted();
    void PromptToTurnOnBluetooth();
    void ToyNotDetected();
    void PacePopups(float deltaTime);
    void OnStateTimeout();

    // ---- The toy's messages
    void OnAuthenticationStatusReceived(std::uint8_t status);
    void OnSequenceEnded(BLECodes::SequenceType type, std::uint16_t id);
    void OnGestureStateReceived(std::span<const std::uint8_t> data);

    // ---- Routines
    engine::Routine PairingCompleted();
    engine::Routine PostConnectionSequences(float delay);
    engine::Routine RequestGestureStateAfterDelay();
    engine::Routine ReshowPressButtonPopupAfterDelay();
    engine::Routine PlayFallenOverVoiceLine();
    engine::Routine ClosePopupsAfterDelay();
    engine::Routine StartBLEAfterDelay(float delay);
    engine::Routine ShowEnablingBLEText();

    // ---- Helpers
    BLEManager* Link() const;
    bool IsBluetoothOn() const;
    void GoToScene(std::string_view scene, float delay);
    std::string ActiveSceneName() const;
    void PlatformLog(const std::string& text);
    // The press-button popup shows the "still waiting for the button" hint or its usual text.
    void ShowPressButtonWaiting(bool waiting);
    void UpdateSearchingIndicator();

    LinkSubscription<std::uint8_t> authenticationReceived_{
        &BLEManager::OnAuthenticationStatusReceived};
    LinkSubscription<BLECodes::SequenceType, std::uint16_t> sequenceEnded_{
        &BLEManager::OnSequenceEnded};
    LinkSubscription<BLEManager::Bytes> gestureReceived_{&BLEManager::OnGestureStateReceived};
};

}  // namespace kelvan
