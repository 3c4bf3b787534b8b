/*
 * Drives pairing with the toy as a state machine shared by `state` and `timeout`: the link's
 * callbacks move it forward, and Update counts the timeout down and hands an expired state to
 * OnStateTimeout. A completed connection leads to an authentication check, a greeting on the toy
 * and a watch for falls, while a lost one resets the search and leaves the scenes that need the
 * toy. Start has to bind the link before anything else works, because Link() gives null until
 * then. The popups and the controller outlive scene changes, so a popup raised just before a scene
 * load stays on screen.
 */
#include "pairing/PairingSceneController.h"

#include <array>
#include <exception>

#include "app/Constants.h"
#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/PlayClip.h"
#include "core/analytics/AnalyticManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ValueText.h"
#include "engine/WeakObject.h"
#include "platform/BleCentral.h"
#include "protocol/HLS.h"
#include "protocol/SequenceTimes.h"
#include "toylink/AndroidPlugin.h"
#include "toylink/BLEManager.h"

namespace kelvan {

namespace {

using BLECodes::AuthenticationRequestType;
using BLECodes::SequenceType;

// Makes an owning string, because the log messages join it with + to other strings, which a
// string_view does not support.
std::string StateText(pairingState state) {
    return std::string(PairingStateName(state));
}

// The scenes that need the toy: losing it there sends the user back to the main menu.
constexpr std::array<std::string_view, 7> kToyScenes{
    SceneNames::BuddyControlScene, SceneNames::UnderTheHoodScene, SceneNames::PlayMenuScene,
    SceneNames::FindTheBallScene,  SceneNames::HotAndColdScene,   SceneNames::ImpressionsScene,
    SceneNames::GuessingGameScene};

constexpr float kLostToyToMainMenuDelay = 0.5f;
constexpr float kSceneChangeDelay = 0.25f;
constexpr float kGestureRequestDelay = 1.0f;
// Paces both waits in PairingCompleted and the wait before the press-button popup comes back.
constexpr float kAuthenticationStepDelay = 1.0f;
constexpr float kFallenOverVoiceDelay = 1.0f;
// The single status that counts as authenticated; any other value is handled as a refusal.
constexpr std::uint8_t kAccepted = 1;

}  // namespace

// The returned views point at string literals, so they stay valid for the whole run. A value
// outside the listed states falls out of the switch and gives "UNKNOWN".
std::string_view PairingStateName(pairingState state) {
    switch (state) {
        case pairingState::LOADING_STATE:
            return "LOADING_STATE";
        case pairingState::DETECTING_STATE:
            return "DETECTING_STATE";
        case pairingState::SCANNING_STATE:
            return "SCANNING_STATE";
        case pairingState::BLE_OFF_STATE:
            return "BLE_OFF_STATE";
        case pairingState::CONNECTING_STATE:
            return "CONNECTING_STATE";
        case pairingState::CONNECTED_STATE:
            return "CONNECTED_STATE";
        case pairingState::DISCONNECTED_STATE:
            return "DISCONNECTED_STATE";
        case pairingState::IDLE_STATE:
            return "IDLE_STATE";
        case pairingState::TIMEOUT_STATE:
            return "TIMEOUT_STATE";
        case pairingState::EXITING_STATE:
            return "EXITING_STATE";
    }
    return "UNKNOWN";
}

// ------------------------------------------------------------------------------- Scene start

bool PairingSceneController::IsTheInstance() const {
    // Loading the pairing scene twice makes a second controller. OnEnable, Start and
    // OnApplicationFocus ask this first, so that just one of them reacts to the toy.
    return Instance() == this;
}

// Asks BLEManager for its instance directly instead of using Link(), since BLEInstance is filled
// only in Start.
void PairingSceneController::OnEnable() {
    if (!IsTheInstance()) return;
    BLEManager* link = BLEManager::Instance();
    if (!link) return;
    authenticationReceived_.Subscribe(
        link, [this](std::uint8_t status) { OnAuthenticationStatusReceived(status); });
    sequenceEnded_.Subscribe(
        link, [this](SequenceType type, std::uint16_t id) { OnSequenceEnded(type, id); });
    gestureReceived_.Subscribe(link,
                               [this](BLEManager::Bytes data) { OnGestureStateReceived(data); });
}

void PairingSceneController::OnDisable() {
    authenticationReceived_.Reset();
    sequenceEnded_.Reset();
    gestureReceived_.Reset();
}

// A copy that is not the instance hides its own popups and stops here, so it never binds the link,
// and its Update returns at once.
void PairingSceneController::Start() {
    if (!IsTheInstance()) {
        engine::Debug::LogWarning(
            "PairingSceneController: a pairing controller already watches the toy; this copy "
            "of the pairing scene stays idle.");
        DeactivateAllPopups();
        return;
    }
    SurviveSceneChanges();
    DeactivateAllPopups();
    BLEManager* link = BLEManager::Instance();
    if (!link) return;
    // Held weakly: the link can go away before this controller does, so every user of Link() has
    // to fetch it anew and not keep the pointer across a wait.
    BLEInstance = engine::Weak<BLEManager>(link, link->lifeToken());
    PlatformLog("assigning BLE callbacks");
    // Must come before StartBLE, which reports its progress through these callbacks; the first
    // report would otherwise reach nobody.
    AssignLinkCallbacks(*link);
    engine::Debug::Log("InitializeBLE");
    link->StartBLE();
    isToyFallenOverPopupEnabled = true;
    buddyFellReportedToLocalytics = false;
}

// The popups sit on a canvas that has to be kept together with the controller that switches them.
// Without a canvas nothing is kept, the controller included.
void PairingSceneController::SurviveSceneChanges() {
    engine::GameObject* canvas = PopupCanvas.get();
    if (!canvas) return;
    engine::Debug::Log("Don't Destroy on Load the popups");
    engine().DontDestroyOnLoad(*canvas);
    for (const auto* popup :
         {&turnOnBTPopup, &holdNearToyPopup, &toyNotDetectedPopup, &connectingPopup,
          &toyConnectedPopup, &toyDisconnectedPopup, &toyDetectedPressButtonPopup,
          &functionUnavailablePopup, &toyFallenOverPopup, &parentalGatePopup})
        if (engine::GameObject* object = popup->get()) engine().DontDestroyOnLoad(*object);
    engine().DontDestroyOnLoad(gameObject());
}

// Each callback moves the pairing on one step: started gives LOADING_STATE, ready gives
// DETECTING_STATE, toy found gives CONNECTING_STATE and connection complete gives EXITING_STATE.
// The disconnect callback leaves `state` as it is; a new search begins when the user asks for one.
void PairingSceneController::AssignLinkCallbacks(BLEManager& link) {
    // The link may outlive this controller; a callback of a gone controller does nothing.
    link.BLEStartedCallback = [alive = weak(), this] {
        if (alive) SetBLEStartingState();
    };
    link.OKStartingBLECallback = [alive = weak(), this] {
        if (alive) StartPairingProcess();
    };
    link.ToyFoundCallback = [alive = weak(), this] {
        if (alive) StartedConnecting();
    };
    link.BLEConnectionCompleteCallback = [alive = weak(), this] {
        if (alive) PairingSuccessfullyCompleted();
    };
    link.ToyDisconnectedCallback = [alive = weak(), this] {
        if (alive) ToyDisconnected();
    };
}

// ----------------------------------------------------------------------- The link's progress

void PairingSceneController::SetBLEStartingState() {
    // If the link does not report itself ready within BLE_LOADING_TIMEOUT, OnStateTimeout takes
    // Bluetooth to be off and asks the user to turn it on.
    state = pairingState::LOADING_STATE;
    timeout = BLE_LOADING_TIMEOUT;
}

void PairingSceneController::StartPairingProcess() {
    BLEManager* link = Link();
    if (!link) return;
    link->SetDisconnectOnPause(true);
    // Cleared for each new pairing, otherwise the greeting would play on the first connection
    // only.
    hasPlayedPostConnectionSequence = false;
    if (!IsBluetoothOn()) {
        PromptToTurnOnBluetooth();
        return;
    }
    engine::Debug::Log("CONNECTION PSC StartPairingProcess start state = " + StateText(state) +
                       ", timeout = " + engine::NumberText(timeout));
    // The pacing clock and the popup flags are left alone here, so a restart of the link within
    // the same search does not show the same hints again.
    state = pairingState::DETECTING_STATE;
    timeout = TOY_DETECT_TIMEOUT;
    link->StartScanningForToy();
}

// The old timeout may still run out in BLE_OFF_STATE, but OnStateTimeout has no case for that
// state, so the prompt stays until the user acts or the app regains focus.
void PairingSceneController::PromptToTurnOnBluetooth() {
    DeactivateAllPopups();
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
    engine::SetActive(turnOnBTPopup, true);
    state = pairingState::BLE_OFF_STATE;
}

// Gives the connection attempt its own full time, whatever the search had left. This also works
// from TIMEOUT_STATE, when a toy turns up after the search was reported as failed.
void PairingSceneController::StartedConnecting() {
    if (BLEManager* link = Link()) link->SetDisconnectOnPause(true);
    state = pairingState::CONNECTING_STATE;
    timeout = TOY_CONNECTING_TIMEOUT;
}

// The check of Link() here is what lets PacePopups, UpdateSearchingIndicator and OnStateTimeout
// use it without testing it again; call them from elsewhere only with the same check.
void PairingSceneController::Update(float deltaTime) {
    if (!Link()) return;
    PacePopups(deltaTime);
    UpdateSearchingIndicator();
    if (timeout > 0) timeout -= deltaTime;
    // Once the timeout is used up this runs every frame, not once. With 0.01 s left and a frame of
    // 0.016 s, the value goes to -0.006, is set to 0 and the state expires; the next frame expires
    // again unless the state has changed or a new timeout was set.
    if (timeout <= 0) {
        timeout = 0;
        OnStateTimeout();
    }
}

// Runs a clock across all searching states, separate from the timeout of the single state, so
// hints appear by total search time. Each hint shows once per search; ToyDisconnected and a search
// started by button clear the clock and the flags.
void PairingSceneController::PacePopups(float deltaTime) {
    const bool searching =
        state == pairingState::LOADING_STATE || state == pairingState::DETECTING_STATE ||
        state == pairingState::SCANNING_STATE || state == pairingState::CONNECTING_STATE;
    // The clock stands still while the toy is connected or no search is on, so time spent idle
    // does not bring up a hint.
    if (Link()->IsConnectedToToy() || !searching) return;
    secElapsedSincePairingStarted += deltaTime;
    if (secElapsedSincePairingStarted >= SEC_BEFORE_SHOWING_TOY_NOT_DETECTED_POPUP &&
        !hasToyNotDetectedPopupBeenShown) {
        hasToyNotDetectedPopupBeenShown = true;
        DeactivateAllPopups();
        engine::SetActive(toyNotDetectedPopup, true);
    } else if (secElapsedSincePairingStarted >= SEC_BEFORE_SHOWING_HOLD_NEAR_POPUP &&
               !hasHoldNearPopupBeenShown) {
        hasHoldNearPopupBeenShown = true;
        DeactivateAllPopups();
        engine::SetActive(holdNearToyPopup, true);
    }
}

// Called on every frame with an expired timeout, so each case here must leave its state; one that
// stayed would repeat its sound and popup each frame.
void PairingSceneController::OnStateTimeout() {
    switch (state) {
        case pairingState::LOADING_STATE:
            state = pairingState::BLE_OFF_STATE;
            PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
            engine::Debug::Log("should show turn on Bluetooth popup");
            DeactivateAllPopups();
            Link()->StopScanning();
            engine::SetActive(turnOnBTPopup, true);
            Link()->SetDisconnectOnPause(true);
            break;
        case pairingState::DETECTING_STATE: {
            // PacePopups may already have put the hint up. In that case it stays as it is, without
            // a second popup sound.
            const bool hintShown = engine::IsActiveSelf(holdNearToyPopup);
            engine::Debug::Log(std::string("CONNECTION PSC Detecting state holdNearToy = ") +
                               engine::BoolText(hintShown));
            // The scan itself is not restarted; the user just gets a further TOY_SCANNING_TIMEOUT
            // with the hint on screen before the toy is reported as not detected.
            state = pairingState::SCANNING_STATE;
            timeout = TOY_SCANNING_TIMEOUT;
            if (!hintShown) {
                engine::Debug::Log("CONNECTION PSC showing hold near toy");
                DeactivateAllPopups();
                PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
                engine::SetActive(holdNearToyPopup, true);
                // Tells PacePopups that the hint has had its turn, so it does not raise it again
                // later in this search.
                hasHoldNearPopupBeenShown = true;
            }
            Link()->SetDisconnectOnPause(true);
            break;
        }
        case pairingState::SCANNING_STATE:
            PlatformLog("Scanning timeout");
            ToyNotDetected();
            break;
        case pairingState::CONNECTING_STATE:
            PlatformLog("Connecting timeout");
            // A connection given up on is closed, so the toy advertises to the next search.
            Link()->CancelConnection();
            ToyNotDetected();
            break;
        // The remaining states have no time limit, so an expired timeout does nothing in them.
        default:
            break;
    }
}

void PairingSceneController::ToyNotDetected() {
    // Scanning goes on: a toy switched on later still connects.
    DeactivateAllPopups();
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
    engine::SetActive(toyNotDetectedPopup, true);
    // If a late toy moves the state back to CONNECTING_STATE, the pacing clock runs on; this flag
    // keeps PacePopups from reporting the toy as missing during that attempt.
    hasToyNotDetectedPopupBeenShown = true;
    state = pairingState::TIMEOUT_STATE;
}

void PairingSceneController::PairingSuccessfullyCompleted() {
    DeactivateAllPopups();
    engine::Debug::Log(
        "CONNECTION PairingSuccessfullyCompleted DeactivateAllPopus pairingState = " +
        StateText(state));
    // EXITING_STATE has no timeout and does not count as searching, so the hints, the searching
    // indicator and the connecting timeout all end here.
    state = pairingState::EXITING_STATE;
    StartRoutine("PairingCompleted", PairingCompleted());
}

// Waits 1 s, asks whether the toy is already authenticated, then gives the answer another 1 s. A
// toy still not authenticated about 2 s after connecting brings up the press-button popup. The
// link is fetched again after each wait, as it may have gone in between.
engine::Routine PairingSceneController::PairingCompleted() {
    ShowPressButtonWaiting(false);
    if (BLEManager* link = Link()) link->SetDisconnectOnPause(true);
    co_await engine::Seconds{kAuthenticationStepDelay};
    if (BLEManager* link = Link())
        link->SendAuthenticationRequest(
            static_cast<std::uint8_t>(AuthenticationRequestType::CHECK_IF_ALREADY_AUTHENTICATED));
    co_await engine::Seconds{kAuthenticationStepDelay};
    engine::Debug::Log("PairingCompleted DeactivateAllPopus pairingState = " + StateText(state));
    const BLEManager* link = Link();
    // A refusal that arrived during the wait has already shown the popup through
    // OnAuthenticationStatusReceived; testing for it avoids a second sound.
    if (link && !link->GetIsAuthenticated() && !engine::IsActiveSelf(toyDetectedPressButtonPopup)) {
        DeactivateAllPopups();
        PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
        engine::SetActive(toyDetectedPressButtonPopup, true);
    }
    // Counts the connection itself, so it is reported whether or not the toy has been
    // authenticated by now.
    if (auto* analytics = Corvax::Core::Analytics::AnalyticManager::instance())
        analytics->BuddyConnected();
    buddyFellReportedToLocalytics = false;
}

// ------------------------------------------------------------------ Authentication, greeting

void PairingSceneController::OnAuthenticationStatusReceived(std::uint8_t status) {
    BLEManager* link = Link();
    if (!link) return;
    // A refusal brings up the press-button popup, unless it is already open, and goes straight on
    // to request authentication. An accepting status that follows takes the path below.
    if (status != kAccepted) {
        link->SetIsAuthenticated(false);
        if (!engine::IsActiveSelf(toyDetectedPressButtonPopup)) {
            PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
            engine::SetActive(toyDetectedPressButtonPopup, true);
        }
        link->SendAuthenticationRequest(
            static_cast<std::uint8_t>(AuthenticationRequestType::REQUEST_AUTHENTICATION));
        return;
    }
    link->SetIsAuthenticated(true);
    // The scene loads only after kSceneChangeDelay, but toyConnectedPopup is kept across scene
    // loads, so it can be shown right away and remains visible in the main menu.
    if (ActiveSceneName() != SceneNames::MainMenuScene) {
        DeactivateAllPopups();
        GoToScene(SceneNames::MainMenuScene, kSceneChangeDelay);
    }
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
    engine::SetActive(toyConnectedPopup, true);
    // A fallback for when the toy never reports the end of its connect sequence: the sequence's
    // full length plus a margin. If the report does arrive, OnSequenceEnded replaces this wait
    // with a shorter one.
    const float greetingDelay = SequenceTimes::GetTotalDuration(Id(HLS::e_HLS_BLE_Connected_03)) +
                                SEC_TIMEOUT_BETWEEN_POST_CONNECTION_SEQUENCES;
    StartRoutine("PostConnectionSequences", PostConnectionSequences(greetingDelay));
    StartRoutine("RequestGestureStateAfterDelay", RequestGestureStateAfterDelay());
}

void PairingSceneController::AuthenticationButtonClicked() {
    engine::Debug::Log("Authenticate button clicked");
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (BLEManager* link = Link())
        link->SendAuthenticationRequest(
            static_cast<std::uint8_t>(AuthenticationRequestType::REQUEST_AUTHENTICATION));
    DeactivateAllPopups();
    // Should the popup come back, the toy's button was not pressed: it says so then.
    ShowPressButtonWaiting(true);
    StartRoutine("ReshowPressButtonPopupAfterDelay", ReshowPressButtonPopupAfterDelay());
}

// An authentication that succeeds within the second keeps the popup away. Otherwise it returns
// with the waiting text that AuthenticationButtonClicked selected.
engine::Routine PairingSceneController::ReshowPressButtonPopupAfterDelay() {
    co_await engine::Seconds{kAuthenticationStepDelay};
    const BLEManager* link = Link();
    if (link && !link->GetIsAuthenticated() && !engine::IsActiveSelf(toyDetectedPressButtonPopup)) {
        PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
        engine::SetActive(toyDetectedPressButtonPopup, true);
    }
}

// The app never starts the toy's connect sequence; it follows the toy's report of its end.
void PairingSceneController::OnSequenceEnded(SequenceType type, std::uint16_t id) {
    // Type and id must both match, so the end of the greeting that PostConnectionSequences plays
    // does not set off another one. The flag drops a repeated report of the connect sequence.
    if (type != SequenceType::HIGH_LEVEL || id != Id(HLS::e_HLS_BLE_Connected_03) ||
        hasPlayedPostConnectionSequence)
        return;
    // The fallback wait has to go first, so that only the short wait started below leads to the
    // greeting.
    StopRoutine("PostConnectionSequences");
    StartRoutine("PostConnectionSequences",
                 PostConnectionSequences(SEC_DELAY_BETWEEN_POST_CONNECTION_SEQUENCES));
}

engine::Routine PairingSceneController::PostConnectionSequences(float delay) {
    co_await engine::Seconds{delay};
    // Tested after the wait and not before, because another run may have played the greeting
    // meanwhile. The flag is set before the link is used, so a link that has gone uses up the
    // greeting too, until StartPairingProcess clears it.
    if (hasPlayedPostConnectionSequence) co_return;
    hasPlayedPostConnectionSequence = true;
    if (BLEManager* link = Link())
        link->PlaySequence(static_cast<std::uint8_t>(SequenceType::HIGH_LEVEL),
                           Id(HLS::e_HLS_Tickled_03));
}

// The answer comes in through OnGestureStateReceived, so a toy that is already lying down when it
// connects is noticed without a new movement.
engine::Routine PairingSceneController::RequestGestureStateAfterDelay() {
    co_await engine::Seconds{kGestureRequestDelay};
    if (BLEManager* link = Link()) link->RequestGestureState();
}

// ------------------------------------------------------------------------------ Toy watch

void PairingSceneController::OnGestureStateReceived(std::span<const std::uint8_t> data) {
    // Opcode, gesture byte 1, gesture byte 2.
    if (data.size() < 3) {
        engine::Debug::LogWarning("PairingSceneController: a gesture state of " +
                                  std::to_string(data.size()) +
                                  " bytes is too short and is ignored");
        return;
    }
    // Only the first gesture byte decides about a fall; the second is read for the log line alone.
    const std::uint8_t byte1 = data[1], byte2 = data[2];
    const bool fallen = (byte1 & FALLEN_OVER_MASK) != 0;
    if (!fallen) {
        if (engine::IsActiveSelf(toyFallenOverPopup)) buddyFellReportedToLocalytics = false;
        // An upright report ends the silence that the OK button began, so the next fall shows the
        // popup again.
        isToyFallenOverPopupEnabled = true;
        engine::SetActive(toyFallenOverPopup, false);
        return;
    }
    const BLEManager* link = Link();
    // A toy lying down may report so repeatedly. The popup opens only if it is not already open,
    // the user has not dismissed this fall, and the toy is authenticated.
    if (engine::IsActiveSelf(toyFallenOverPopup) || !isToyFallenOverPopupEnabled || !link ||
        !link->GetIsAuthenticated())
        return;
    engine::Debug::Log("FALLEN data1: " + std::to_string(byte1) +
                       ", data2: " + std::to_string(byte2));
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
    engine::SetActive(toyFallenOverPopup, true);
    if (GameManager* gameManager = GameManager::Instance()) {
        // The stored count picks the falls that get a voice line. With N for
        // FALLS_BETWEEN_VOICE_LINES, a count of 0 plays the line and stores 1; the next N - 1
        // falls are silent and store 2 up to N; at N the remainder is 0 again, so the line plays
        // and 1 is stored. Resetting to 0 before the increment keeps the count from growing
        // without end.
        int count = gameManager->GetCollisionPopupCount();
        // A negative count can only come from a damaged store; it starts the rotation again.
        if (count < 0 || count % FALLS_BETWEEN_VOICE_LINES == 0) {
            StartRoutine("PlayFallenOverVoiceLine", PlayFallenOverVoiceLine());
            count = 0;
        }
        gameManager->SetCollisionPopupCount(count + 1);
    }
    // Limits analytics to one report per fall; the flag is cleared when the toy stands up with the
    // popup open, when the user presses OK, and when a connection is made or lost.
    if (!buddyFellReportedToLocalytics) {
        buddyFellReportedToLocalytics = true;
        if (auto* analytics = Corvax::Core::Analytics::AnalyticManager::instance())
            analytics->BuddyFell();
    }
}

engine::Routine PairingSceneController::PlayFallenOverVoiceLine() {
    co_await engine::Seconds{kFallenOverVoiceDelay};
    // The user may have pressed OK, or the toy may have been set upright, during the wait; the
    // line would then no longer fit the screen.
    if (engine::IsActiveSelf(toyFallenOverPopup))
        PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_N_n_no_thank_you);
}

void PairingSceneController::OnToyFallenOverOKButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    engine::SetActive(toyFallenOverPopup, false);
    // No further popup until the toy reports it is upright again.
    isToyFallenOverPopupEnabled = false;
    // Clearing this does not report the same fall twice, because the popup is disabled until the
    // toy is upright and a disabled popup returns before the analytics step.
    buddyFellReportedToLocalytics = false;
}

void PairingSceneController::ToyDisconnected() {
    // Asked before the popups go: a loss reported twice says sorry once.
    const bool alreadyShowing = engine::IsActiveSelf(toyDisconnectedPopup);
    // Its answer would concern a connection that no longer exists.
    StopRoutine("RequestGestureStateAfterDelay");
    // The next search starts its hints from zero, as if it were the first.
    hasHoldNearPopupBeenShown = false;
    hasToyNotDetectedPopupBeenShown = false;
    secElapsedSincePairingStarted = 0;
    DeactivateAllPopups();
    // Closed separately because DeactivateAllPopups leaves the fall popup alone.
    engine::SetActive(toyFallenOverPopup, false);
    isToyFallenOverPopupEnabled = true;
    if (!alreadyShowing) {
        PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
        PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Sor_sorry);
    }
    const std::string active = ActiveSceneName();
    // Only scenes that need the toy are left; anywhere else the user stays put and just sees the
    // popup.
    for (std::string_view toyScene : kToyScenes) {
        if (active == toyScene) {
            GoToScene(SceneNames::MainMenuScene, kLostToyToMainMenuDelay);
            break;
        }
    }
    engine::SetActive(toyDisconnectedPopup, true);
    buddyFellReportedToLocalytics = false;
}

// --------------------------------------------------------------------------- Result popups

void PairingSceneController::OnToyConnectedClosePopupButtonClicked() {
    StartRoutine("ClosePopupsAfterDelay", ClosePopupsAfterDelay());
}

// The button sound plays when the popup closes, not at the press, and the state turns idle only
// then.
engine::Routine PairingSceneController::ClosePopupsAfterDelay() {
    co_await engine::Seconds{SEC_DELAY_TO_CLOSE_POPUP};
    DeactivateAllPopups();
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    state = pairingState::IDLE_STATE;
}

void PairingSceneController::OnToyDisconnectedClosePopupButtonClicked() {
    DeactivateAllPopups();
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // IDLE_STATE is not a searching state, so neither hints nor the searching indicator appear
    // until a new search is started.
    state = pairingState::IDLE_STATE;
}

void PairingSceneController::OnFunctionUnavailableOKButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    DeactivateAllPopups();
}

void PairingSceneController::ShowFunctionUnavailablePopup() {
    DeactivateAllPopups();
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
    engine::SetActive(functionUnavailablePopup, true);
}

// Leaves out the fall popup and the parental gate, which have to be closed on their own. A new
// popup needs an entry here if it should close with the others, and also in the lists of
// SurviveSceneChanges and UpdateSearchingIndicator.
void PairingSceneController::DeactivateAllPopups() {
    for (const auto* popup : {&turnOnBTPopup, &holdNearToyPopup, &toyNotDetectedPopup,
                              &connectingPopup, &toyConnectedPopup, &toyDisconnectedPopup,
                              &toyDetectedPressButtonPopup, &functionUnavailablePopup})
        engine::SetActive(*popup, false);
    engine::Debug::Log("DeactivateAllPopups DeactivateAllPopus pairingState = " + StateText(state));
}

// ----------------------------------------------------------------------- Search and leave

void PairingSceneController::StartPairingProcessFromButtonClick() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    DeactivateAllPopups();
    BLEManager* link = Link();
    if (!link) return;
    link->SetDisconnectOnPause(true);
    if (!IsBluetoothOn()) {
        PromptToTurnOnBluetooth();
        return;
    }
    state = pairingState::DETECTING_STATE;
    // A search the user asks for is a new one, so the hints may show again and their clock
    // restarts. The state set above lasts only until the link reports back: it passes through
    // LOADING_STATE and then returns to DETECTING_STATE with a full timeout.
    hasHoldNearPopupBeenShown = false;
    hasToyNotDetectedPopupBeenShown = false;
    secElapsedSincePairingStarted = 0;
    timeout = TOY_DETECT_TIMEOUT;
    // Searching again always scans anew, whatever the last search left behind.
    link->SetCanScanForToy(true);
    // Comes back through SetBLEStartingState and StartPairingProcess.
    link->StartBLE();
}

void PairingSceneController::PlayWithoutToy() {
    DeactivateAllPopups();
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // Ends the search for the state machine, so no timeout or hint interrupts play without the
    // toy.
    state = pairingState::EXITING_STATE;
    if (BLEManager* link = Link()) {
        link->SetDisconnectOnPause(true);
        link->CancelConnection();
        if (IsBluetoothOn()) link->SetCanScanForToy(true);
    }
    // Settings and the main menu work without the toy, so the user stays there. From any other
    // scene, or when no scene is active and the name is empty, the main menu is loaded.
    const std::string active = ActiveSceneName();
    if (active != SceneNames::SettingsScene && active != SceneNames::MainMenuScene)
        GoToScene(SceneNames::MainMenuScene, kSceneChangeDelay);
    else
        engine::Debug::Log("not changing scene after connection. Current Scene is " + active);
}

void PairingSceneController::OnHelpButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    DeactivateAllPopups();
    // Set before the scene change, so the settings scene can find it when it opens. The pairing
    // state is not touched, so a running search continues behind the help.
    if (GameManager* gameManager = GameManager::Instance())
        gameManager->SetIsPairingHelpClicked(true);
    GoToScene(SceneNames::SettingsScene, kSceneChangeDelay);
}

void PairingSceneController::OnLearnAboutToyButtonClicked() {
    DeactivateAllPopups();
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    engine::SetActive(parentalGatePopup, true);
    // Only remembered here; the address is not opened until the parental gate has been dealt with.
    urlToOpen = engine().settings().GetString(Constants::LEARN_ABOUT_TOY_WEBSITE_SETTING);
}

// -------------------------------------------------------------------------- Bluetooth switch

void PairingSceneController::OnBLEEnabledOKButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // A failure to switch Bluetooth on must not stop the restart that follows.
    try {
        if (AndroidPlugin* android = AndroidPlugin::Instance()) {
            engine::Debug::Log("******* Enabling BLE");
            android->RequestEnableBluetooth();
        } else {
            engine::Debug::LogError("PairingSceneController: no Bluetooth bridge to enable BLE");
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("PairingSceneController: enabling BLE failed: ") +
                                e.what());
    }
    engine::Debug::Log("*************** Delay Initializing BLE");
    // Both routines run side by side: one gives Bluetooth time to come up before restarting the
    // link, the other shows progress in the popup meanwhile.
    StartRoutine("StartBLEAfterDelay", StartBLEAfterDelay(SEC_DELAY_FOR_BLE_TO_GET_ENABLED));
    StartRoutine("ShowEnablingBLEText", ShowEnablingBLEText());
}

engine::Routine PairingSceneController::StartBLEAfterDelay(float delay) {
    co_await engine::Seconds{delay};
    if (BLEManager* link = Link()) link->StartBLE();
}

engine::Routine PairingSceneController::ShowEnablingBLEText() {
    engine::SetActive(turnOnBTPopupAllowButton, false);
    engine::SetActive(turnOnBTPopupPromptText, false);
    engine::SetActive(turnOnBTPopupEnablingText, true);
    co_await engine::Seconds{SEC_TO_DISPLAY_ENABLING_BLE_TEXT};
    // The popup is hidden before its parts are put back, so the switch is not seen, and the next
    // prompt opens with the Allow button and its text again.
    engine::SetActive(turnOnBTPopup, false);
    engine::SetActive(turnOnBTPopupAllowButton, true);
    engine::SetActive(turnOnBTPopupPromptText, true);
    engine::SetActive(turnOnBTPopupEnablingText, false);
}

// Covers a user who leaves the app to turn Bluetooth on. Losing focus hides the prompt but keeps
// BLE_OFF_STATE, so on return the link is restarted after a delay; if Bluetooth is still off when
// the link reports ready, StartPairingProcess prompts again. Other states are left to run on.
void PairingSceneController::OnApplicationFocus(bool hasFocus) {
    if (!IsTheInstance()) return;
    reInitBLEWhenRegainFocus = !hasFocus;
    const BLEManager* link = Link();
    if (!link || link->IsConnectedToToy()) return;
    if (!hasFocus) {
        engine::SetActive(turnOnBTPopup, false);
        return;
    }
    if (state == pairingState::BLE_OFF_STATE || state == pairingState::LOADING_STATE) {
        engine::SetActive(turnOnBTPopup, false);
        StartRoutine("StartBLEAfterDelay", StartBLEAfterDelay(SEC_DELAY_FOR_BLE_TO_GET_ENABLED));
    }
}

// --------------------------------------------------------------------------------- Helpers

BLEManager* PairingSceneController::Link() const {
    // Null before Start has bound the link and after the link has been destroyed.
    return BLEInstance.get();
}

bool PairingSceneController::IsBluetoothOn() const {
    const BLEManager* link = Link();
    // A missing link counts as Bluetooth being off.
    return link && link->BLEIsOn() == BLE_HW_STATE::BLE_HW_ON;
}

void PairingSceneController::GoToScene(std::string_view scene, float delay) {
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager) return;
    // The manager supplies the routine but this controller runs it, which works across the load
    // because the controller is kept. The name is copied into a string, since the routine goes on
    // after this call has returned.
    StartRoutine(gameManager->LoadSceneAfterDelay(std::string(scene), delay));
}

std::string PairingSceneController::ActiveSceneName() const {
    const engine::Scene* active = engine().GetActiveScene();
    // With no active scene the name is empty, which matches none of the toy scenes.
    return active ? active->name() : std::string();
}

void PairingSceneController::UpdateSearchingIndicator() {
    const bool searching =
        state == pairingState::LOADING_STATE || state == pairingState::DETECTING_STATE ||
        state == pairingState::SCANNING_STATE || state == pairingState::CONNECTING_STATE;
    bool popupShown = false;
    // Checks the fall popup and the parental gate as well, which DeactivateAllPopups leaves out,
    // because the indicator must not show behind any popup.
    for (const auto* popup :
         {&turnOnBTPopup, &holdNearToyPopup, &toyNotDetectedPopup, &connectingPopup,
          &toyConnectedPopup, &toyDisconnectedPopup, &toyDetectedPressButtonPopup,
          &functionUnavailablePopup, &toyFallenOverPopup, &parentalGatePopup})
        popupShown = popupShown || engine::IsActiveSelf(*popup);
    const bool show = searching && !popupShown && !Link()->IsConnectedToToy();
    // Runs every frame, so the object is switched only when its visibility really changes.
    if (engine::IsActiveSelf(searchingIndicator) != show)
        engine::SetActive(searchingIndicator, show);
}

// Exactly one of the two texts is selected at a time. This does not open the popup; it decides
// what it says the next time it is shown.
void PairingSceneController::ShowPressButtonWaiting(bool waiting) {
    engine::SetActive(pressButtonPromptText, !waiting);
    engine::SetActive(pressButtonWaitingText, waiting);
}

// Prefers the platform's own log when a BleCentral exists, and otherwise falls back to the engine
// log so that the message is not lost.
void PairingSceneController::PlatformLog(const std::string& text) {
    if (auto* central = engine().platform().Get<platform::BleCentral>())
        central->Log(text);
    else
        engine::Debug::Log(text);
}

}  // namespace kelvan
