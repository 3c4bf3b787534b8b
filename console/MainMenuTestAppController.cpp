/*
 * Runs the developer console: button handlers act on the link, the keypad edits a command, and
 * Update keeps buttons, log and toy list in step with the link. Start sets the widgets to the
 * current state and subscribes to toy data, which merely marks the log as changed; Update then
 * redraws it. Each use looks the link up again and copes with there being none. Callbacks that may
 * come late, from a scan or from the doctor, check that the console is still alive before touching
 * it. Scene changes go through LoadScene, which lets the first one through.
 */
#include "console/MainMenuTestAppController.h"

#include "app/AppData.h"
#include "app/BallGamesDebug.h"
#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/PlayClip.h"
#include "console/ConsoleDoctor.h"
#include "console/ConsoleLogView.h"
#include "console/HexCommand.h"
#include "core/screens/CoreServices.h"
#include "doctor/AskDoctor.h"
#include "doctor/Diagnosis.h"
#include "doctor/LinkWitness.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ValueText.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "localization/ShowStringKey.h"
#include "platform/BleCentral.h"
#include "platform/ConnectionFacts.h"
#include "platform/SettingsStore.h"

namespace kelvan {

namespace {

// Shown after the command on the popup. Done cuts it off again by its length, so the two places
// must use the same text.
constexpr std::string_view kCursor = "_";

void SetText(const engine::Weak<engine::Text>& label, std::string text) {
    // A label that is not set or already gone is skipped, so callers need no check of their own.
    if (engine::Text* t = label.get()) t->text = std::move(text);
}

// A button that cannot be pressed now is shown dimmed.
void Offer(const engine::Weak<engine::Button>& button, bool interactable) {
    engine::Button* b = button.get();
    if (!b) return;
    b->SetInteractable(interactable);
    if (auto* image = b->gameObject().GetComponent<engine::Image>())
        image->color.a = interactable ? 1.0f : 0.4f;
}

}  // namespace

void MainMenuTestAppController::Start() {
    float version = 0.0f;
    if (auto* settings = engine().platform().Get<platform::SettingsStore>())
        version = settings->GetFloat(AppData::AppVersion, 0.0f);
    SetText(buildText, "v" + engine::NumberText(version));
    SetText(hexCommandTextGO, hexCommandText);
    SetText(hexCommandStatus, {});
    engine::SetActive(keyboardPopup, false);
    engine::SetActive(doctorPanel, false);
    // From the console's start on, so the doctor knows what became of the links tried here.
    doctor::LinkWitness::Of(engine());

    GameManager* game = GameManager::Instance();
    if (game && !game->GetWasInMainMenuBefore()) game->SetWasInMainMenuBefore(true);

    BLEManager* link = ExistingLink(engine());
    // Subscribed before the first ShowLog, so a packet that arrives after that drawing still marks
    // the log for the next Update.
    if (link) toyDataReceived_.Subscribe(link, [this](const std::string&) { logChanged_ = true; });
    ShowLog();

    if (link) {
        // Both flags are switched on whenever the console starts, whatever they were before, and
        // the switches below are set to match.
        link->isStayingInAppMode = true;
        link->EnableLog = true;
    }
    // Set without notifying, because OnStayInAppModeButtonChanged flips the flag instead of taking
    // a value: a notification reaching it here would turn off what was just turned on.
    if (engine::Toggle* keepAlive = StayAliveSwitch.get()) keepAlive->SetIsOnWithoutNotify(true);
    if (engine::Toggle* log = logSwitch.get()) log->SetIsOnWithoutNotify(true);
    if (engine::Toggle* ballDebug = ballDebugSwitch.get())
        ballDebug->SetIsOnWithoutNotify(BallGamesDebug::IsOn(engine()));
    // The toy may have authenticated before the console opened, in which case no further status
    // need come to tint the button.
    if (link && link->GetIsAuthenticated()) TintAuthenticate(COLOR_AUTHENTICATED);
    SetText(authenticationID,
            "AuthenticationID: " + (link ? link->GetAuthenticationID() : std::string()));
}

void MainMenuTestAppController::OnEnable() {
    // Status 1 turns the button to the authenticated colour; another status leaves the tint alone.
    // The subscription lasts from enable to disable, while the one for toy data lasts until the
    // console is destroyed.
    authenticationReceived_.Subscribe(ExistingLink(engine()), [this](std::uint8_t status) {
        if (status == 1) TintAuthenticate(COLOR_AUTHENTICATED);
    });
}

void MainMenuTestAppController::OnDisable() {
    authenticationReceived_.Reset();
}

void MainMenuTestAppController::OnDestroy() {
    toyDataReceived_.Reset();
    // Only the console's own scan runs while the link holds a toy: it ends with the console.
    const BLEManager* link = ExistingLink(engine());
    // Without a held toy a running scan may be the link's own search, so it is left running.
    if (surveying_ && link && link->IsConnectedToToy())
        if (auto* central = engine().platform().Get<platform::BleCentral>()) central->StopScan();
}

void MainMenuTestAppController::Update(float) {
    const BLEManager* link = ExistingLink(engine());
    const bool connected = link && link->IsConnectedToToy();
    // Asked anew each frame, so a link lost or made outside the console changes the buttons
    // without an event. With no link, Disconnect is dimmed.
    Offer(disconnectButton, connected);
    Offer(connectButton, !connected);
    // Notifications may add many lines in one frame; the view is drawn from the log once.
    if (logChanged_) ShowLog();
    // The scans add toys and signals at any time; the open page follows them.
    if (const engine::GameObject* page = doctorPanel.get(); page && page->activeSelf())
        ShowToysSeen();
    if (engine().input().GetBackKeyDown()) OnBackButtonClicked();
}

void MainMenuTestAppController::ShowLog() {
    logChanged_ = false;
    const BLEManager* link = ExistingLink(engine());
    const std::vector<std::string> rows =
        ConsoleLogView::Rows(link ? link->LogString() : std::string());
    // Rows beyond the log's end are blanked, so nothing stays from a longer log. Rows come oldest
    // first, so logRows needs ConsoleLogView::MAX_LINES labels: with fewer, the newest lines would
    // be the ones left out.
    for (std::size_t i = 0; i < logRows.size(); ++i)
        SetText(logRows[i], i < rows.size() ? rows[i] : std::string());
    ++logRedraws_;
}

// Reads the labels themselves rather than the log, so it gives what is on the screen, cut and
// decoded, with blank rows left out.
std::string MainMenuTestAppController::ShownLog() const {
    std::string out;
    for (const auto& row : logRows) {
        const engine::Text* text = row.get();
        if (!text || text->text.empty()) continue;
        out += text->text;
        out += '\n';
    }
    return out;
}

void MainMenuTestAppController::TintAuthenticate(engine::Color color) {
    if (engine::Button* button = authenticateButton.get())
        if (auto* image = button->gameObject().GetComponent<engine::Image>()) image->color = color;
}

void MainMenuTestAppController::ShowStatus(const std::string& text) {
    SetText(hexCommandStatus, text);
}

// ---------------------------------------------------------------------------- The link

void MainMenuTestAppController::OnConnectButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    BLEManager* link = ExistingLink(engine());
    if (!link) return;
    link->LogOutString("Connection: Connect button pressed");
    if (!link->IsConnectedToToy()) {
        link->LogOutString("CONNECTION: Start BLE");
        link->StartBLE();
    }
}

void MainMenuTestAppController::OnDisconnectButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    BLEManager* link = ExistingLink(engine());
    if (!link) return;
    link->LogOutString("CONNECTION: Disconnect button pressed");
    TintAuthenticate(COLOR_WAITING_FOR_AUTHENTICATION);
    // Set before the link is stopped, so that whatever the stop sets off already finds the
    // disconnect marked as manual.
    link->IsManualDisconnect = true;
    link->StopBLEConnection();
}

void MainMenuTestAppController::OnStartScanButtonClicked() {
    BLEManager* link = ExistingLink(engine());
    if (!link) return;
    if (!link->IsConnectedToToy()) {
        link->StartScanningForToy();
        return;
    }
    // The link does not scan while it holds a toy, and stops at the first toy it finds; the
    // console listens to the air itself so that its list has every toy in range and its signal.
    auto* central = engine().platform().Get<platform::BleCentral>();
    if (!central) return;
    // Marks the running scan as the console's own. The branch above leaves it unset, since there
    // the link does the scanning; OnDestroy uses it to decide whether to stop the scan.
    surveying_ = true;
    // The service list is empty, so toys are picked out by device name in the second callback; the
    // first has nothing to do.
    central->ScanForPeripheralsWithServices(
        {}, [](const std::string&, const std::string&) {},
        [alive = weak(), this](const std::string& address, const std::string& name, int rssi,
                               const platform::BleCentral::Bytes&) {
            // A report can arrive after the console is gone, so alive is tested before the member
            // is touched. Toys are kept in heard_, which ShowToysSeen merges with the link's list.
            if (alive && name == BLEManager::DEVICE_NAME) heard_.Seen(address, rssi);
        },
        false, true);
}

void MainMenuTestAppController::OnStopScanButtonClicked() {
    // Cleared first, so that OnDestroy does not later stop a scan that the console did not start.
    surveying_ = false;
    if (auto* central = engine().platform().Get<platform::BleCentral>()) central->StopScan();
}

void MainMenuTestAppController::OnAuthenticateButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // Shows the waiting colour until the subscription made in OnEnable reports status 1.
    TintAuthenticate(COLOR_WAITING_FOR_AUTHENTICATION);
    if (BLEManager* link = ExistingLink(engine())) link->SendAuthenticationRequest(1);
}

void MainMenuTestAppController::OnStayInAppModeButtonChanged() {
    BLEManager* link = ExistingLink(engine());
    if (!link) return;
    // Flips the flag without asking the switch for its state, so the two stay in step as long as
    // each change of the switch calls this once.
    link->isStayingInAppMode = !link->isStayingInAppMode;
    link->LogOutString("App mode button changed " + engine::BoolText(link->isStayingInAppMode));
}

void MainMenuTestAppController::Toggle_Changed_EnableLog(bool s) {
    if (BLEManager* link = ExistingLink(engine())) link->EnableLog = s;
}

void MainMenuTestAppController::Toggle_Changed_BallGamesDebug(bool on) {
    // Off must also undo a run started with the command-line switch.
    BallGamesDebug::SetForThisRun(engine(), on);
    // Stored as 1 or 0 after the running app has already taken the change, so a failed save loses
    // the choice for later runs but not for this one.
    engine().settings().SetInt(AppData::BallGamesDebug, on ? 1 : 0);
    if (!engine().settings().Save())
        engine::Debug::LogWarning("Console: the ball games' debug switch could not be saved");
    engine::Debug::Log("Console: ball games debug " + engine::BoolText(on));
}

void MainMenuTestAppController::ClearLog() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (BLEManager* link = ExistingLink(engine())) link->ClearLogString();
    // Drawn at once rather than through logChanged_, so the view follows the press directly; with
    // no link it is drawn empty.
    ShowLog();
}

void MainMenuTestAppController::OnSendButtonPressed(int) {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // The hint stands for a command not yet typed, so it is neither sent nor refused.
    if (hexCommandText == HEX_COMMAND_HINT) return;
    // Only whole bytes go out, exactly as typed; anything else is refused with its reason.
    if (const auto refusal = HexCommandRefusal(hexCommandText)) {
        ShowStatus(*refusal);
        engine::Debug::LogWarning("Console: " + *refusal);
        return;
    }
    // Clears the reason left by an earlier refusal before the command goes out.
    ShowStatus({});
    if (BLEManager* link = ExistingLink(engine())) link->SendString2Toy(hexCommandText);
}

// ----------------------------------------------------------------------------- The keypad

void MainMenuTestAppController::OnKeyboardInputButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // The hint is dropped so that the first key does not get appended to it. A command typed
    // earlier stays and can be edited further.
    if (hexCommandText == HEX_COMMAND_HINT) hexCommandText.clear();
    UpdateHexCommandDisplay();
    engine::SetActive(keyboardPopup, true);
}

void MainMenuTestAppController::UpdateHexCommandDisplay() {
    engine::Debug::Log("UpdateHexCommandDisplay: " + hexCommandText);
    SetText(hexDisplayOnPopupTextGO, hexCommandText + std::string(kCursor));
}

void MainMenuTestAppController::OnKeyboardInputKeyClicked(const std::string& value) {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    engine::Debug::Log("OnKeyClicked: " + value);
    // Keys go in unchecked and the length has no limit here; HexCommandRefusal judges the text
    // when it is sent.
    hexCommandText += value;
    engine::Debug::Log("hexCommandText: " + hexCommandText);
    UpdateHexCommandDisplay();
}

void MainMenuTestAppController::OnKeyboardInputDeleteButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // A single character stays: Clear is the key that empties the command.
    if (hexCommandText.size() < 2) return;
    hexCommandText.pop_back();
    UpdateHexCommandDisplay();
}

void MainMenuTestAppController::OnKeyboardInputClearButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    hexCommandText.clear();
    UpdateHexCommandDisplay();
}

void MainMenuTestAppController::OnKeyboardInputDoneButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    const engine::Text* popup = hexDisplayOnPopupTextGO.get();
    // Needs at least one character besides the cursor. "A1_" on the popup gives the command "A1",
    // and a status about the earlier command is cleared.
    if (popup && popup->text.size() > kCursor.size()) {
        hexCommandText = popup->text.substr(0, popup->text.size() - kCursor.size());
        SetText(hexCommandTextGO, hexCommandText);
        ShowStatus({});
    }
    engine::SetActive(keyboardPopup, false);
}

// ------------------------------------------------------------------------ The way out

void MainMenuTestAppController::LoadScene(std::string_view scene) {
    // The scene changes after a delay, during which more buttons or the back key can be pressed;
    // the first choice wins. The flag is set after GameManager is found, so a press without one
    // does not block later presses.
    if (leaving_) return;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    leaving_ = true;
    StartRoutine(game->LoadSceneAfterDelay(std::string(scene), SEC_BEFORE_SCENE));
}

void MainMenuTestAppController::OnSequenceMenuButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    LoadScene(SceneNames::SequenceMenuScene);
}

void MainMenuTestAppController::OnRemoteControlButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    LoadScene(SceneNames::RemoteControlScene);
}

void MainMenuTestAppController::OnPIDConfigButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    LoadScene(SceneNames::PIDConfigScene);
}

void MainMenuTestAppController::OnSpecialCommandsButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    LoadScene(SceneNames::SpecialCommandsScene);
}

void MainMenuTestAppController::LoadSceneIfBuilt(std::string_view scene, std::string_view what) {
    // A scene that is not there is noted in both logs and leaves leaving_ unset, so the other
    // buttons go on working.
    if (!engine().HasScene(scene)) {
        const std::string note = std::string(what) + ": not in this build yet";
        if (BLEManager* link = ExistingLink(engine())) link->LogOutString(note);
        engine::Debug::Log("Console: " + note);
        return;
    }
    LoadScene(scene);
}

void MainMenuTestAppController::OnPhotoboothButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    LoadSceneIfBuilt(SceneNames::PhotoboothScene, "Photo booth");
}

void MainMenuTestAppController::OnVideosButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    LoadSceneIfBuilt(SceneNames::VideoCatalogueScene, "Videos");
}

void MainMenuTestAppController::OnCoreServicesButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    Corvax::Core::ShowCoreServices(engine());
}

void MainMenuTestAppController::OnAgeVerificationButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    Corvax::Core::ShowAgeVerification(engine());
}

void MainMenuTestAppController::OnBackButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Back);
    LoadScene(SceneNames::MainMenuScene);
}

// ---------------------------------------------------------------------------- The doctor

void MainMenuTestAppController::ShowToysSeen() {
    engine::Text* list = toysSeenList.get();
    const BLEManager* link = ExistingLink(engine());
    if (!list || !link) return;
    // The held address is passed on while connected and is empty otherwise, so no toy is then
    // listed as connected.
    std::string shown = ConsoleDoctor::ToysSeenText(
        ConsoleDoctor::Merge(link->ToysSeen(), heard_.all()), link->RememberedToy(),
        link->IsConnectedToToy() ? link->GetMACID() : std::string());
    // Called each frame while the page is open, so the label is written just when its text
    // differs.
    if (list->text != shown) list->text = std::move(shown);
}

void MainMenuTestAppController::OnDoctorButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    engine::SetActive(doctorPanel, true);
    // The waiting texts go up before the doctor is asked: an answer given within the call would
    // otherwise be overwritten by them.
    ShowStringKey(doctorWhyText.get(), "DOCTOR_CHECKING");
    ShowStringKey(doctorDoText.get(), "DOCTOR_CHECKING_DO");
    SetText(doctorFacts, {});
    ShowToysSeen();
    // Numbers the question so that a late answer can be told from the current one. Opening gives
    // 1, closing makes it 2 and opening again 3: an answer to question 1 is then dropped.
    const unsigned question = ++doctorAsked_;
    doctor::AskDoctor(engine(),
                      [alive = weak(), this, question](const platform::ConnectionFacts& facts,
                                                       const doctor::Diagnosis& d) {
                          // The order matters: alive is tested first because doctorAsked_ belongs
                          // to the console, which may be gone.
                          if (!alive || question != doctorAsked_) return;
                          doctorCause_ = doctor::CauseName(d.cause);
                          if (BLEManager* link = ExistingLink(engine()))
                              link->LogOutString("ConnectionDoctor: " + doctorCause_);
                          ShowStringKey(doctorWhyText.get(), d.whyKey);
                          ShowStringKey(doctorDoText.get(), d.doKey);
                          SetText(doctorFacts, ConsoleDoctor::FactsText(facts, d));
                      });
}

void MainMenuTestAppController::OnDoctorCloseButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // Makes an answer still on its way out of date, so it changes neither the closed page nor the
    // log.
    ++doctorAsked_;
    engine::SetActive(doctorPanel, false);
}

}  // namespace kelvan
