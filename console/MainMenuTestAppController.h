#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "toylink/LinkSubscription.h"
#include "toylink/ToysSeen.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace kelvan {

// The hidden diagnostic console: the link log with each packet decoded, connect and
// disconnect, scans, authentication, the keep-alive and log switches, a hexadecimal keypad
// whose command is sent as typed, the ball games' debug switch, the connection doctor with every
// toy seen and its signal, and the ways to the test scenes, the core library's screens, the photo
// booth and the videos.
class MainMenuTestAppController : public engine::Component {
  public:
    static constexpr std::string_view HEX_COMMAND_HINT = "Enter hex command...";
    static constexpr engine::Color COLOR_WAITING_FOR_AUTHENTICATION{1, 1, 1, 1};
    static constexpr engine::Color COLOR_AUTHENTICATED{0, 1, 0, 1};
    static constexpr float SEC_BEFORE_SCENE = 0.25f;
    static constexpr const char* SPRITE_FOLDER = "Sprites/Console/";

    engine::Weak<engine::Text> buildText;
    // The log view: one label per row, so that a row's text moving up a row is drawn from the
    // picture it already has.
    engine::Weak<engine::GameObject> logTextContent;
    std::vector<engine::Weak<engine::Text>> logRows;
    engine::Weak<engine::Toggle> StayAliveSwitch;
    engine::Weak<engine::Toggle> logSwitch;
    engine::Weak<engine::Toggle> ballDebugSwitch;
    engine::Weak<engine::Button> connectButton;
    engine::Weak<engine::Button> disconnectButton;
    engine::Weak<engine::Button> authenticateButton;
    engine::Weak<engine::Text> authenticationID;
    engine::Weak<engine::Text> hexCommandTextGO;
    engine::Weak<engine::Text> hexDisplayOnPopupTextGO;
    // Why the last command was not sent; empty once one is.
    engine::Weak<engine::Text> hexCommandStatus;
    engine::Weak<engine::GameObject> keyboardPopup;
    // The connection doctor's page over the log: its answer (string-table keys), the raw facts
    // and every toy the scans reported.
    engine::Weak<engine::GameObject> doctorPanel;
    engine::Weak<engine::GameObject> doctorWhyText;
    engine::Weak<engine::GameObject> doctorDoText;
    engine::Weak<engine::Text> doctorFacts;
    engine::Weak<engine::Text> toysSeenList;

    std::string hexCommandText{HEX_COMMAND_HINT};

    void OnConnectButtonClicked();
    void OnDisconnectButtonClicked();
    void OnStartScanButtonClicked();
    void OnStopScanButtonClicked();
    void OnAuthenticateButtonClicked();
    void OnStayInAppModeButtonChanged();
    void Toggle_Changed_EnableLog(bool s);
    void ClearLog();
    void OnSendButtonPressed(int which);
    void OnKeyboardInputButtonClicked();
    void OnKeyboardInputKeyClicked(const std::string& value);
    void OnKeyboardInputDeleteButtonClicked();
    void OnKeyboardInputClearButtonClicked();
    void OnKeyboardInputDoneButtonClicked();
    void OnSequenceMenuButtonClicked();
    void OnRemoteControlButtonClicked();
    void OnPIDConfigButtonClicked();
    void OnSpecialCommandsButtonClicked();
    void OnPhotoboothButtonClicked();
    void OnVideosButtonClicked();
    void OnCoreServicesButtonClicked();
    void OnAgeVerificationButtonClicked();
    // Turns the ball games' debug window on or off, for this run and the next ones.
    void Toggle_Changed_BallGamesDebug(bool on);
    void OnBackButtonClicked();
    // Opens the doctor's page and asks the platform what it knows; the answer fills it in.
    void OnDoctorButtonClicked();
    void OnDoctorCloseButtonClicked();
    // The cause of the doctor's last answer, by name ("ToyNeverSeen"); empty before the first.
    const std::string& doctorCause() const { return doctorCause_; }

    // What the log view shows, its rows joined by line breaks.
    std::string ShownLog() const;
    // Times the log view was redrawn, for the tests of its pace.
    int logRedraws() const { return logRedraws_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update(float deltaTime) override;

  private:
    void ShowLog();
    void UpdateHexCommandDisplay();
    void TintAuthenticate(engine::Color color);
    void ShowStatus(const std::string& text);
    void LoadScene(std::string_view scene);
    // Loads a scene another part of the app brings, or says it is not in this build and stays.
    void LoadSceneIfBuilt(std::string_view scene, std::string_view what);
    void ShowToysSeen();

    LinkSubscription<const std::string&> toyDataReceived_{&BLEManager::OnToy2AppData};
    LinkSubscription<std::uint8_t> authenticationReceived_{
        &BLEManager::OnAuthenticationStatusReceived};
    // Set by a new log line; the view is redrawn once per frame at most.
    bool logChanged_ = false;
    int logRedraws_ = 0;
    bool leaving_ = false;
    std::string doctorCause_;
    // The toys the console's own scan heard while the link held a toy.
    ToysSeenList heard_;
    bool surveying_ = false;
    // Numbers each question, so a late answer to an older one is dropped.
    unsigned doctorAsked_ = 0;
};

}  // namespace kelvan
