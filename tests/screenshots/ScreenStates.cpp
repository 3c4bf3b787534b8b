/*
 * Builds the list of app states that the screenshot checks visit: each entry joins a name, a
 * script of JSON commands that drives the app there, the objects that mark the state, and the
 * objects that belong to some other moment. Scripts are grown by concatenation, so a long route
 * such as launch, permission, pairing and menu is written once and extended by the states beyond
 * it. MakeStates runs top to bottom and the order matters: a pass over the list affects what was
 * appended before it, which is how the German copies are made. AllScreenStates builds the list
 * once and shares it, while FourByThreeScreenStates hands out a copy.
 */
#include "tests/screenshots/ScreenStates.h"

namespace screenshots {

namespace {

// A click on the option button that the trace's last question has its right answer on, or on
// the one after it; a text that clicks nothing when the trace shows no question.
std::string ClickOption(std::string_view trace, bool right) {
    // Searching from the end picks the newest question, so rounds played earlier in the same trace
    // are ignored.
    const std::size_t line = trace.rfind("\"impression\"");
    // The search for the option starts at the newest impression, never before it, so an older
    // question's answer cannot be picked up. When there is no impression, npos is passed on and
    // both failures meet in the single check below.
    const std::size_t field =
        line == std::string_view::npos ? line : trace.find("\"option\":", line);
    // The text returned here is still a well-formed command line, but it names an object that is
    // no option button. A run without a question therefore shows its cause in the click that the
    // script asks for, rather than in an exception here.
    if (field == std::string_view::npos)
        return R"({"click": "no question shown"})"
               "\n";
    // The searched text "option": is 9 characters long counting both quotes and the colon, so
    // field + 9 is the character straight after the colon. The value has to follow without a
    // space: in "option":2 this reads '2', while a space would fall into the branch below.
    const char digit = trace[field + 9];
    // There are four buttons, numbered 0 to 3, so another character, such as a minus sign or a
    // quote, cannot name one. Only one character is read, so an option of two digits would be
    // judged by its first.
    if (digit < '0' || digit > '3')
        return R"({"click": "no option in the trace"})"
               "\n";
    // The wrong answer is the next button, wrapping at four so that the result stays a real
    // button. With the right option at 3, a right click gives (3 + 0) % 4 = 3 and a wrong one
    // gives (3 + 1) % 4 = 0; with 1 they give 1 and 2.
    const int option = (digit - '0' + (right ? 0 : 1)) % 4;
    // The number is appended to the button's name, so option 2 gives {"click":
    // "OnOptionButtonClicked2"}. The closing newline lets callers append their next command
    // directly.
    return R"({"click": "OnOptionButtonClicked)" + std::to_string(option) + "\"}\n";
}

// The settings scene's windows and the parental gate, in English and, through the language
// menu, in German with its longer words.
void AddSettingsStates(std::vector<ScreenState>& states, const std::string& menuWithToy) {
    // The menu script ends with a newline and this one does too, so a state may append a command
    // without a leading line break. Waiting for the help button to be interactable, and not just
    // for the scene to be active, keeps the first click from coming too early.
    const std::string toSettings = menuWithToy + R"(
{"click": "MainMenu_SettingsBTN"}
{"until": "scene", "scene": "SettingsScene", "timeout": 10}
{"until": "interactable", "object": "OnHelpButtonClicked", "timeout": 5}
)";
    // The help button was already interactable before the language menu opened, so waiting for it
    // alone could be met at once. The fixed second comes first to give the language change time to
    // happen.
    const std::string toGermanSettings = toSettings + R"(
{"click": "invisibleLanguageButtonForTouching"}
{"click": "Deutsch"}
{"wait": 1}
{"until": "interactable", "object": "OnHelpButtonClicked", "timeout": 5}
)";
    // Frames drawn as on a screen, so texts take the height their drawn lines need.
    const std::string kSettle = R"(
{"draw": true}
{"wait": 0.3})";
    // These are object names and not the texts drawn on them, so the same list serves the English
    // and the German run.
    const std::vector<std::string> mainWindow{
        "settingsMain/Heading", "OnAppSoundsButtonClicked", "OnAppMusicButtonClicked",
        "languageButton",       "OnHelpButtonClicked",      "OnCorvaxSiteButtonClicked",
        "OnBackButtonClicked"};
    // This piece starts with a line break and ends without one, as the window pieces after it do.
    // Whatever follows must therefore bring its own line break, as kSettle does, or two commands
    // would end up on one line.
    const std::string help = R"(
{"click": "OnHelpButtonClicked"}
{"wait": 1})";
    // Drawing is switched on before the section is opened, so the 3 seconds of its opening already
    // run with text heights taken from drawn lines. Doing it only in kSettle would leave 0.3 s for
    // the layout to catch up.
    const std::string helpAbout = help + R"(
{"draw": true}
{"click": "OnAboutButtonClicked"}
{"wait": 3})";
    const std::string privacy = R"(
{"click": "OnPrivacyPolicyButtonClicked"}
{"wait": 1})";
    const std::string agreement = R"(
{"click": "OnUserAgreementButtonClicked"}
{"wait": 1})";
    // The agreement is scrolled by 60 notches and given a second to come to rest before the click,
    // so that the button is not clicked while it moves. The section opened is number 2, and the
    // state using this expects section 1 to be still closed, with its button there and its text
    // not.
    const std::string agreementSection = agreement + R"(
{"scroll": "settingsUserAgreementScrollArea", "notches": 60}
{"wait": 1}
{"click": "OnUserAgreementMoreButtonClicked2"}
{"wait": 1})";
    // This ends on the window that stands before the parental gate. Both gate scripts below extend
    // it, so a change here moves three states in each language.
    const std::string makerSite = R"(
{"click": "OnCorvaxSiteButtonClicked"}
{"wait": 0.5})";
    // The click on the year opens the drop-down and the script stops there, which is why the state
    // using it expects yearDropDown and no OnYearClicked.
    const std::string gateYears = makerSite + R"(
{"click": "GotoCorvaxWebsite"}
{"until": "shown", "object": "parentalGatePopup", "timeout": 5}
{"click": "OnYearClicked"}
{"wait": 0.5})";
    // The steps of gateYears are followed by a choice: the drop-down is scrolled by 6 notches and
    // left to rest before the entry 2004 is clicked. Only the year is chosen, month and day keep
    // what the gate starts with, and continuing is expected to open the final confirmation.
    const std::string gateConfirmation = makerSite + R"(
{"click": "GotoCorvaxWebsite"}
{"until": "shown", "object": "parentalGatePopup", "timeout": 5}
{"click": "OnYearClicked"}
{"scroll": "yearDropDown", "notches": 6}
{"wait": 0.5}
{"click": "yearPanel/2004"}
{"click": "OnContinueClicked"}
{"wait": 0.5})";
    const std::vector<std::string> helpWindow{"OnTroubleshootingButtonClicked",
                                              "OnAboutButtonClicked", "Section0"};
    // Both pairs must have the same type for the list to be deduced, hence std::string() where a
    // plain "" would make the first pair differ from the second. The loop body adds ten states, so
    // the two rounds give twenty, named for example SettingsHelp and SettingsHelpGerman. The
    // suffix must stay "German", because MakeStates looks for that ending to avoid making a second
    // German copy.
    for (const auto& [suffix, start] : {std::pair{std::string(), toSettings},
                                        std::pair{std::string("German"), toGermanSettings}}) {
        // Both start scripts end with a newline, so this command can follow directly. The help
        // window and the language menu are listed as absent because they belong to the same scene
        // and would cover the main window.
        states.push_back({"Settings" + suffix,
                          start + R"({"wait": 0.5})",
                          mainWindow,
                          {"settingsHelp", "languagesMenu"}});
        // The entries are named by each language's own word for itself, so the list holds
        // whichever language is in use. The button that opens the menu is expected to be gone
        // while the menu is open.
        states.push_back({"SettingsLanguageMenu" + suffix,
                          start + R"({"click": "invisibleLanguageButtonForTouching"}
{"wait": 0.5})" + kSettle,
                          {"languagesMenuPanel/English", "languagesMenuPanel/Deutsch",
                           "languagesMenuPanel/Português"},
                          {"languageButton"}});
        states.push_back(
            {"SettingsHelp" + suffix, start + help + kSettle, helpWindow, {"settingsMain"}});
        // With About opened, OnAboutButtonClicked is no longer among the landmarks that
        // SettingsHelp has, and Section3 takes the place of Section0.
        states.push_back({"SettingsHelpAbout" + suffix,
                          start + helpAbout + kSettle,
                          {"OnTroubleshootingButtonClicked", "Section3"},
                          {"settingsMain"}});
        states.push_back({"SettingsPrivacyPolicy" + suffix,
                          start + privacy + kSettle,
                          {"settingsPrivacyPolicy/Heading", "settingsPrivacyPolicyScrollArea"},
                          {"settingsMain"}});
        states.push_back({"SettingsUserAgreement" + suffix,
                          start + agreement + kSettle,
                          {"settingsUserAgreement/Heading", "settingsUserAgreementScrollArea"},
                          {"settingsMain"}});
        states.push_back({"SettingsUserAgreementSection" + suffix,
                          start + agreementSection + kSettle,
                          {"settingsUserAgreement/Heading", "OnUserAgreementMoreButtonClicked1"},
                          {"userAgreementText1", "settingsMain"}});
        states.push_back({"SettingsMakerSite" + suffix,
                          start + makerSite + kSettle,
                          {"settingsParentalGate/Heading", "GotoCorvaxWebsite",
                           "OnCorvaxSiteCloseButtonClicked"},
                          {"settingsMain"}});
        // OnYearClicked is listed as absent because the open drop-down takes its place; the month
        // and day controls stay. The missing final window tells this state from the confirmation
        // below, which goes on from the same steps.
        states.push_back({"ParentalGateYears" + suffix,
                          start + gateYears + kSettle,
                          {"OnMonthClicked", "OnDateClicked", "yearDropDown", "OnCancelClicked"},
                          {"OnYearClicked", "finalConfirmationWindow"}});
        // The month control is listed as absent, so the confirmation has to replace the date entry
        // and not merely lie beside it.
        states.push_back({"ParentalGateConfirmation" + suffix,
                          start + gateConfirmation + kSettle,
                          {"finalConfirmationWindow", "OnFinalConfWindowContBtnClicked",
                           "OnFinalConfWindowCancelBtnClicked"},
                          {"OnMonthClicked"}});
    }
}

// Each state from a fresh install. A scene that has just become active has its first frame still
// to come, so states that end on a scene wait a few frames.
std::vector<ScreenState> MakeStates() {
    // The first launch up to the surface warning of the splash.
    const std::string kToSurfaceWarning = R"(
{"until": "scene", "scene": "IntroVideoScene", "timeout": 5}
{"until": "scene", "scene": "SplashScene", "timeout": 60}
{"until": "interactable", "object": "understandButton", "timeout": 20}
)";

    // From the surface warning to the permission asked for.
    const std::string kToPermission = R"(
{"click": "understandButton"}
{"until": "shown", "object": "locationPermissionPopup", "timeout": 5}
)";

    // The answer is set before the button is clicked, because the click is what asks for the
    // permission. The other way round, the question would come up with no answer prepared.
    const std::string kGrantPermission = R"(
{"permission": "grant"}
{"click": "OnLocationPermissionPopupOKButtonClicked"}
)";

    // From the permission granted to the main menu with the toy paired, the connected popup
    // closed and the menu zoomed in.
    const std::string kToMenuWithToy = R"(
{"until": "shown", "object": "toyDetectedPressButtonPopup", "timeout": 30}
{"toy": "press_button"}
{"until": "shown", "object": "toyConnectedPopup", "timeout": 15}
{"until": "scene", "scene": "MainMenuScene", "timeout": 15}
{"until": "interactable", "object": "OnToyConnectedClosePopupButtonClicked", "timeout": 5}
{"click": "OnToyConnectedClosePopupButtonClicked"}
{"wait": 3}
)";

    // This is the common start of most later states: launch, permission and pairing run again for
    // each of them, since a state takes nothing over from the one before it in the list. A change
    // to one of the four pieces therefore reaches the menu, driving, game, console and settings
    // states together.
    const std::string kMenuWithToy =
        kToSurfaceWarning + kToPermission + kGrantPermission + kToMenuWithToy;

    // With the toy switched off, up to the popup that offers to play without it.
    const std::string kToNotDetected =
        R"({"toy": "power_off"})" + kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "holdNearToyPopup", "timeout": 10}
{"until": "shown", "object": "toyNotDetectedPopup", "timeout": 10}
{"wait": 0.5}
)";

    // It continues from the popup that offers play without the toy, so the toy stays switched off
    // for the rest of the script. The 3 seconds match those at the end of the route with the toy
    // and let the menu come to rest.
    const std::string kMenuWithoutToy = kToNotDetected + R"(
{"click": "PlayWithoutToy"}
{"until": "scene", "scene": "MainMenuScene", "timeout": 10}
{"wait": 3}
)";

    // The drive scene with its instructions closed and everything slid in.
    const std::string kDrive = kMenuWithToy + R"(
{"click": "MainMenu_BuddyControlBTN"}
{"until": "scene", "scene": "BuddyControlScene", "timeout": 10}
{"until": "interactable", "object": "OnCloseInstructionsButtonClicked", "timeout": 10}
{"click": "OnCloseInstructionsButtonClicked"}
{"wait": 3}
)";

    // The hand is switched after the instructions are closed, as kDrive already ends with them
    // gone. The control is first waited for and then clicked, and no time is allowed afterwards:
    // each state adds its own, 0.5 s at rest or the timed turbo steps.
    const std::string kDriveLeftHand = kDrive + R"(
{"until": "interactable", "object": "leftHandUnselected", "timeout": 5}
{"click": "leftHandUnselected"}
)";

    // Turbo switched on, caught inside the second bolt of the electricity's flashes (a bolt
    // shows for 0.2 s, then 0.1 s dark).
    const std::string kTurboOn = R"(
{"until": "interactable", "object": "turboButton", "timeout": 5}
{"click": "turboButton"}
{"wait": 0.4}
)";

    // States are appended in the order below, and later passes walk over what is in the list at
    // that point. Moving a state across one of those passes changes which variants it gets.
    std::vector<ScreenState> states;
    // The wait of 0.05 s is about three frames at 60 frames a second: enough for the scene's first
    // frame to be drawn, yet short enough to stay on this brief scene.
    states.push_back({"Starting",
                      R"({"until": "scene", "scene": "StartingScene", "timeout": 1}
{"wait": 0.05})",
                      {"StartingCanvas/Logo"},
                      {}});
    // This and the next state share a scene and differ in time: here the loading text is still up
    // and the video is not, there the video has replaced it.
    states.push_back({"TutorialLoading",
                      R"({"until": "scene", "scene": "IntroVideoScene", "timeout": 5}
{"wait": 0.05})",
                      {"loadingScreenBackground/LoadingText"},
                      {"skipButtonGO", "videoGO"}});
    // Waiting for the video object makes the state independent of how long loading takes; the 2
    // seconds then run into the video itself. The skip button is expected to be missing on a first
    // viewing, whereas TutorialAgain further down expects one.
    states.push_back({"TutorialFirstViewing",
                      R"({"until": "scene", "scene": "IntroVideoScene", "timeout": 5}
{"until": "shown", "object": "videoGO", "timeout": 10}
{"wait": 2})",
                      {"videoGO/videoRawImage"},
                      {"skipButtonGO", "loadingScreenBackground"}});
    // The timeout of 60 s covers the introduction video, which plays to its end before the splash
    // because it cannot be skipped here.
    states.push_back({"Splash",
                      R"({"until": "scene", "scene": "SplashScene", "timeout": 60}
{"wait": 0.05})",
                      {"SplashCanvas/Logo"},
                      {"locationPermissionPopup", "linkToSettingsPopup"}});
    states.push_back({"SurfacePopup",
                      kToSurfaceWarning + R"({"wait": 1})",
                      {"surfacePopup/Window", "understandButton", "videoNoMusicRawImage"},
                      {"locationPermissionPopup", "linkToSettingsPopup"}});
    states.push_back(
        {"LocationPermissionPopup",
         kToSurfaceWarning + kToPermission + R"({"wait": 1})",
         {"locationPermissionPopup/Window", "OnLocationPermissionPopupOKButtonClicked"},
         {"surfacePopup", "linkToSettingsPopup"}});
    // The refusal is set before the click that triggers the question, in the place where
    // kGrantPermission sets its consent. The two pieces are alternatives, so this script must not
    // contain both.
    states.push_back({"LinkToSettingsPopup",
                      kToSurfaceWarning + kToPermission + R"(
{"permission": "deny_forever"}
{"click": "OnLocationPermissionPopupOKButtonClicked"}
{"until": "shown", "object": "linkToSettingsPopup", "timeout": 5}
{"wait": 1})",
                      {"linkToSettingsPopup/Window", "OnGoToSettingsButtonClicked"},
                      {"surfacePopup", "locationPermissionPopup"}});
    // Bluetooth is switched off in the very first command, before the launch steps, so it is
    // already off when the permission is granted and the search would begin. The piece after it
    // starts with a line break, which keeps the two commands apart.
    states.push_back(
        {"BluetoothOffPopup",
         R"({"bluetooth": false})" + kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "turnOnBTPopup", "timeout": 10}
{"wait": 1})",
         {"turnOnBTPopup/Window", "OnBLEEnabledOKButtonClicked"},
         {"turnOnBTPopupEnablingText", "holdNearToyPopup"}});
    // The button is clicked here, so the script waits for it to be interactable where the previous
    // state only waits for the popup to be shown. The short 0.3 s catches the popup while it
    // reports the switching on, with the prompt and its button gone.
    states.push_back(
        {"BluetoothEnablingPopup",
         R"({"bluetooth": false})" + kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "interactable", "object": "OnBLEEnabledOKButtonClicked", "timeout": 10}
{"click": "OnBLEEnabledOKButtonClicked"}
{"wait": 0.3})",
         {"turnOnBTPopup/Window", "turnOnBTPopupEnablingText"},
         {"turnOnBTPopupAllowButton", "turnOnBTPopupPromptText"}});
    // With the toy off, the popup asking to hold it near is only a stage on the way to the
    // not-detected one. The shot is taken 1 s after it appears, and the later popup is listed as
    // absent to catch a shot that comes too late.
    states.push_back(
        {"HoldNearToyPopup",
         R"({"toy": "power_off"})" + kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "holdNearToyPopup", "timeout": 10}
{"wait": 1})",
         {"holdNearToyPopup/Window", "holdNearToyPopup/Window/SearchingGraphic"},
         {"toyNotDetectedPopup", "connectingPopup"}});
    // The shared script already ends with the popup open and half a second of rest, so nothing is
    // added.
    states.push_back({"ToyNotDetectedPopup",
                      kToNotDetected,
                      {"toyNotDetectedPopup/Window", "StartPairingProcessFromButtonClick",
                       "PlayWithoutToy", "OnHelpButtonClicked", "OnLearnAboutToyButtonClicked"},
                      {"holdNearToyPopup"}});
    states.push_back({"PressButtonPopup",
                      kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "toyDetectedPressButtonPopup", "timeout": 30}
{"wait": 1})",
                      {"toyDetectedPressButtonPopup/Window", "AuthenticationButtonClicked"},
                      {"toyConnectedPopup", "holdNearToyPopup"}});
    // The toy's button may be pressed only once the popup asks for it, hence the wait before the
    // toy command. The shot comes 0.5 s after the connected popup appears, without closing it as
    // kToMenuWithToy does.
    states.push_back({"ToyConnectedPopup",
                      kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "toyDetectedPressButtonPopup", "timeout": 30}
{"toy": "press_button"}
{"until": "shown", "object": "toyConnectedPopup", "timeout": 15}
{"wait": 0.5})",
                      {"toyConnectedPopup/Window", "OnToyConnectedClosePopupButtonClicked"},
                      {"toyDetectedPressButtonPopup"}});
    // After the toy's button this waits for the loading scene itself and not for the connected
    // popup. It is a passing scene on the way to the menu, so only 0.1 s is allowed.
    states.push_back({"Loading",
                      kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "toyDetectedPressButtonPopup", "timeout": 30}
{"toy": "press_button"}
{"until": "scene", "scene": "LoadingScene", "timeout": 15}
{"wait": 0.1})",
                      {"LoadingCanvas/LoadingText"},
                      {}});
    // The four absent objects are the signs of the other menu states: the icon of a missing
    // connection and the popups that would cover the menu.
    states.push_back(
        {"MainMenu",
         kMenuWithToy,
         {"bleConnected", "OnTutorialButtonClicked"},
         {"bleNotConnected", "notConnectedPopup", "functionUnavailablePopup", "toyConnectedPopup"},
         true});
    states.push_back({"MainMenuWithoutToy",
                      kMenuWithoutToy,
                      {"bleNotConnected", "OnTutorialButtonClicked"},
                      {"bleConnected", "toyNotDetectedPopup"},
                      true});
    states.push_back({"PlayMenu",
                      kMenuWithToy + R"(
{"click": "MainMenu_PlayBTN"}
{"until": "scene", "scene": "PlayMenuScene", "timeout": 5}
{"wait": 2})",
                      {"PlayMenu_HotAndColdBTN", "OnBackButtonClicked", "PlayMenuCanvas/Title"},
                      {},
                      true});
    // Tapping the drive panel without a toy must open the popup; with a toy the same tap leads to
    // BuddyControlScene, as kDrive shows. That makes the route without the toy necessary here.
    states.push_back({"NotConnectedPopup",
                      kMenuWithoutToy + R"(
{"click": "MainMenu_BuddyControlBTN"}
{"until": "shown", "object": "notConnectedPopup", "timeout": 5}
{"wait": 0.5})",
                      {"notConnectedPopup/Window", "notConnectedPopup/ClosePopup"},
                      {"MainMenuCanvas/functionUnavailablePopup"}});
    // The toy is docked first and 3 seconds pass so the menu can take notice. Without docking, the
    // same tap on the play panel opens PlayMenuScene, as in the PlayMenu state, and the popup
    // would never be shown.
    states.push_back({"FunctionUnavailablePopup",
                      kMenuWithToy + R"(
{"toy": "dock"}
{"wait": 3}
{"click": "MainMenu_PlayBTN"}
{"until": "shown", "object": "MainMenuCanvas/functionUnavailablePopup", "timeout": 5}
{"wait": 0.5})",
                      {"MainMenuCanvas/functionUnavailablePopup/Window",
                       "MainMenuCanvas/functionUnavailablePopup/ClosePopup"},
                      {"notConnectedPopup"}});
    states.push_back({"ParentalGatePopup",
                      kMenuWithToy + R"(
{"click": "MainMenu_LearnAboutToyBTN"}
{"until": "shown", "object": "parentalGatePopup", "timeout": 5}
{"wait": 0.5})",
                      {"parentalGatePopup/Window", "OnCancelClicked"},
                      {}});
    // The toy is switched off after pairing, so this is a lost connection. Switching it off before
    // the launch, as kToNotDetected does, leads to other popups.
    states.push_back({"ToyDisconnectedPopup",
                      kMenuWithToy + R"(
{"toy": "power_off"}
{"until": "shown", "object": "toyDisconnectedPopup", "timeout": 5}
{"wait": 1})",
                      {"toyDisconnectedPopup/Window", "OnToyDisconnectedClosePopupButtonClicked"},
                      {"toyConnectedPopup"}});
    states.push_back({"ToyFallenOverPopup",
                      kMenuWithToy + R"(
{"toy": "knock_over"}
{"until": "shown", "object": "toyFallenOverPopup", "timeout": 5}
{"wait": 1})",
                      {"toyFallenOverPopup/Window", "OnToyFallenOverOKButtonClicked"},
                      {"toyDisconnectedPopup"}});
    // This repeats the way into the drive scene and does not extend kDrive, because kDrive ends
    // with the instructions already closed.
    states.push_back({"DriveInstructions",
                      kMenuWithToy + R"(
{"click": "MainMenu_BuddyControlBTN"}
{"until": "scene", "scene": "BuddyControlScene", "timeout": 10}
{"until": "shown", "object": "instructions", "timeout": 10}
{"wait": 1})",
                      {"instructions/Window", "OnCloseInstructionsButtonClicked"},
                      {}});
    states.push_back(
        {"Drive", kDrive, {"joystick", "moonriseLogo", "OnBackButtonClicked"}, {"instructions"}});
    // Turbo is off here, so the electricity of both hands' layouts is listed as absent along with
    // the turbo base of the joystick.
    states.push_back(
        {"DriveLeftHand",
         kDriveLeftHand + R"({"wait": 0.5})",
         {"joystickBase_NormalMode", "turboButton", "OnBackButtonClicked", "moonriseLogo",
          "OnHelpButtonClicked", "leftHandUnselected", "rightHandSelected"},
         {"instructions", "leftHandSelected", "rightHandUnselected", "joystickBase_TurboMode",
          "electricityEffects_LeftHandMode", "electricityEffects_RightHandMode"}});
    // The shot is timed, so nothing may be appended after kTurboOn. A bolt lights from 0 to 0.2 s
    // and the next from 0.3 to 0.5 s, and the 0.4 s wait lands in the middle of the second; 0.25 s
    // would fall into the dark gap.
    states.push_back({"DriveTurbo",
                      kDrive + kTurboOn,
                      {"joystickBase_TurboMode", "turboButton", "TurboLabel", "OnBackButtonClicked",
                       "moonriseLogo", "OnHelpButtonClicked", "electricityEffects_RightHandMode"},
                      {"instructions", "electricityEffects_LeftHandMode"}});
    // Same timing as DriveTurbo, but the electricity must follow the hand: the left layout's
    // effect is expected and the right one's is listed as absent, the reverse of the state above.
    states.push_back({"DriveLeftHandTurbo",
                      kDriveLeftHand + kTurboOn,
                      {"joystickBase_TurboMode", "turboButton", "TurboLabel", "OnBackButtonClicked",
                       "moonriseLogo", "OnHelpButtonClicked", "electricityEffects_LeftHandMode"},
                      {"instructions", "electricityEffects_RightHandMode"}});
    // Under the Hood: the first visit's instructions, then the panels slid in with the toy
    // docked and guarding.
    const std::string kUnderTheHood = kMenuWithToy + R"(
{"click": "MainMenu_UnderTheHoodBTN"}
{"until": "scene", "scene": "UnderTheHoodScene", "timeout": 10}
{"until": "shown", "object": "instructions", "timeout": 10}
{"wait": 1})";
    // The script needs no more steps, since it already ends one second after the instructions
    // appear.
    states.push_back({"UnderTheHoodInstructions",
                      kUnderTheHood,
                      {"instructions/Window", "OnCloseInstructionsButtonClicked"},
                      {}});
    // Guarding is requested only after the docked icon has come on, so the toy is known to be
    // docked when the button is pressed. The alarm icon is expected to be off, which shows
    // guarding at rest; the next state shows what an intruder changes.
    states.push_back(
        {"UnderTheHood",
         kUnderTheHood + R"(
{"click": "OnCloseInstructionsButtonClicked"}
{"toy": "dock"}
{"until": "shown", "object": "dockedIcon/on", "timeout": 5}
{"click": "OnTriggerGuardModeButtonPressed"}
{"wait": 3})",
         {"toyStatPanel", "dockedIcon/on", "chaseIcon/off", "alarmIcon/off",
          "OnTriggerGuardModeButtonPressed", "OnExitGuardModeButtonPressed",
          "OnRequestButtonStateButtonPressed", "batteryIcon", "batteryBar",
          "connectionIndicator/onGO", "OnMeterButtonPressed", "oilCanEmpty", "needle",
          "toyFromAbove", "OnBackButtonClicked", "OnHelpButtonClicked"},
         {"instructions", "connectionIndicator/offGO", "dockedIcon/off", "electricityLine"}});
    // The intruder comes 2.5 s after guarding is requested, to give the toy time to take up its
    // guard. Sent right after the button, it could arrive before there is a guard to raise the
    // alarm.
    states.push_back({"UnderTheHoodAlarm",
                      kUnderTheHood + R"(
{"click": "OnCloseInstructionsButtonClicked"}
{"toy": "dock"}
{"until": "shown", "object": "dockedIcon/on", "timeout": 5}
{"click": "OnTriggerGuardModeButtonPressed"}
{"wait": 2.5}
{"toy": "intruder"}
{"until": "shown", "object": "alarmIcon/on", "timeout": 5}
{"wait": 0.5})",
                      {"alarmIcon/on", "dockedIcon/on", "neutralButton"},
                      {"alarmIcon/off", "onButton"}});
    // The diagnostic console, its keypad and its test scenes.
    const std::string kConsole = kMenuWithToy + R"(
{"click": "OnHiddenButtonClicked"}
{"click": "OnHiddenButtonClicked"}
{"click": "OnHiddenButtonClicked"}
{"until": "scene", "scene": "MainMenuTestAppScene", "timeout": 5}
{"wait": 1})";
    // The switch's off part is a landmark and its on part is listed as absent, so this state also
    // records that ball debugging starts switched off. ConsoleBallDebugOn checks the same two
    // parts the other way round.
    states.push_back(
        {"Console",
         kConsole,
         {"logTextContent", "OnConnectButtonClicked", "OnDisconnectButtonClicked",
          "OnAuthenticateButtonClicked", "StayAliveSwitch", "EnableLogSwitch", "hexCommandTextGO",
          "OnSendButtonPressed", "OnSequenceMenuButtonClicked", "OnSpecialCommandsButtonClicked",
          "authenticationID", "buildText", "OnPhotoboothButtonClicked",
          "OnCoreServicesButtonClicked", "OnAgeVerificationButtonClicked", "OnVideosButtonClicked",
          "BallGamesDebugSwitch", "BallGamesDebugSwitch/off", "OnDoctorButtonClicked"},
         {"keyboardPopup", "BallGamesDebugSwitch/on", "doctorPanel"}});
    // This changes the state appended last, so it has to stay directly after its push_back; a
    // state inserted in between would get the flag instead.
    states.back().alsoFourByThree = true;
    // The console's ways to the core screens and its ball-debug switch.
    states.push_back({"ConsoleBallDebugOn",
                      kConsole + R"(
{"click": "BallGamesDebugSwitch"}
{"wait": 0.5})",
                      {"BallGamesDebugSwitch/on", "OnCoreServicesButtonClicked"},
                      {"BallGamesDebugSwitch/off"}});
    // The privacy screen is expected with a note that there is no policy address and without the
    // button for the full policy. CorePrivacy below expects the same when the screens are opened
    // at launch.
    states.push_back({"ConsoleCoreServices",
                      kConsole + R"(
{"click": "OnCoreServicesButtonClicked"}
{"wait": 1})",
                      {"Privacy", "privacyTitle", "noPolicyAddress"},
                      {"FullPolicyButton"}});
    // The console's connection doctor over the log, with every toy seen and its signal.
    states.push_back({"ConsoleDoctor",
                      kConsole + R"(
{"click": "OnDoctorButtonClicked"}
{"click": "OnStartScanButtonClicked"}
{"wait": 1})",
                      {"doctorPanel", "doctorPanel/WhyText", "doctorPanel/DoText", "doctorFacts",
                       "toysSeenList", "OnDoctorCloseButtonClicked", "OnStopScanButtonClicked"},
                      {"keyboardPopup"}});
    // As with the console above, this applies to the state just appended and must not be separated
    // from it.
    states.back().alsoFourByThree = true;
    // The keypad is left open with three keys entered, so both the popup and its display are in
    // the picture. The refused command below types the same keys and goes on to send them.
    states.push_back({"ConsoleKeypad",
                      kConsole + R"(
{"click": "OnKeyboardInputButtonClicked"}
{"click": "OnKeyboardInputKeyClicked_5"}
{"click": "OnKeyboardInputKeyClicked_0"}
{"click": "OnKeyboardInputKeyClicked_8"}
{"wait": 0.5})",
                      {"keyboardPopup/Window", "hexDisplayOnPopupTextGO",
                       "OnKeyboardInputKeyClicked_A", "OnKeyboardInputKeyClicked_F",
                       "OnKeyboardInputDeleteButtonClicked", "OnKeyboardInputDoneButtonClicked"},
                      {}});
    // The keypad must be closed with Done before sending, as the send button belongs to the
    // console behind it. What is expected afterwards is the status line beside the command, with
    // the popup gone.
    states.push_back({"ConsoleRefusedCommand",
                      kConsole + R"(
{"click": "OnKeyboardInputButtonClicked"}
{"click": "OnKeyboardInputKeyClicked_5"}
{"click": "OnKeyboardInputKeyClicked_0"}
{"click": "OnKeyboardInputKeyClicked_8"}
{"click": "OnKeyboardInputDoneButtonClicked"}
{"click": "OnSendButtonPressed"}
{"wait": 0.5})",
                      {"hexCommandStatus", "hexCommandTextGO"},
                      {"keyboardPopup"}});
    // One row describes a screen reached from the console: the button that opens it, the scene to
    // wait for, one control to press there, and the landmarks. The text members point to string
    // literals, so nothing has to be freed.
    struct TestScene {
        const char* button;
        const char* scene;
        const char* action;
        std::vector<std::string> landmarks;
    };
    // Each action is a control whose effect can be looked at afterwards, and it must be found on
    // the screen named in its row. The scene names also become the state names, and their ending
    // "Scene" is what keeps these states out of the German pass below.
    const TestScene testScenes[] = {
        {"OnSequenceMenuButtonClicked",
         "SequenceMenuScene",
         "OnSequenceRowClicked_0",
         {"OnSequenceRowClicked_0", "OnSequenceRowClicked_9", "OnNextPageButtonClicked",
          "OnStopButtonClicked", "sequenceReport", "pageText"}},
        {"OnRemoteControlButtonClicked",
         "RemoteControlScene",
         "OnSpeedUpButtonClicked",
         {"OnSpeedUpButtonClicked", "OnDirectionDownButtonClicked", "OnSendDistanceButtonClicked",
          "OnStopDrivingButtonClicked", "reportedText", "SpeedValue", "SpeedSlider",
          "DirectionSlider/knob"}},
        {"OnPIDConfigButtonClicked",
         "PIDConfigScene",
         "OnRequestPIDButtonClicked",
         {"OnRequestPIDButtonClicked", "OnSetPIDButtonClicked", "pidReport", "PValue",
          "OnIndexUpButtonClicked"}},
        {"OnSpecialCommandsButtonClicked",
         "SpecialCommandsScene",
         "OnFirmwareVersionButtonClicked",
         {"OnTriggerGuardModeButtonClicked", "OnInfraredOnButtonClicked",
          "OnPowerDownButtonClicked", "CONSOLE_FIRMWARE_Answer", "OnVolumeUpButtonClicked"}},
    };
    // The row's names are spliced into the quotes left open by the raw strings. The first row
    // gives {"click": "OnSequenceMenuButtonClicked"}, then a wait for SequenceMenuScene, then
    // {"click": "OnSequenceRowClicked_0"}. A name containing a quote would break the command. One
    // second passes before the action and one after it, for the screen to settle and for the
    // answer to show.
    for (const TestScene& scene : testScenes)
        states.push_back({scene.scene,
                          kConsole + R"(
{"click": ")" + std::string(scene.button) +
                              R"("}
{"until": "scene", "scene": ")" +
                              scene.scene +
                              R"(", "timeout": 5}
{"wait": 1}
{"click": ")" + scene.action + R"("}
{"wait": 1})",
                          scene.landmarks,
                          {}});
    // The video was already seen during this script's own first launch, so this is a second
    // viewing, and the skip button is now expected.
    states.push_back({"TutorialAgain",
                      kMenuWithToy + R"(
{"click": "OnTutorialButtonClicked"}
{"until": "scene", "scene": "IntroVideoScene", "timeout": 10}
{"until": "shown", "object": "videoGO", "timeout": 10}
{"wait": 1})",
                      {"OnSkipButtonClicked", "videoGO/videoRawImage"},
                      {"loadingScreenBackground"}});
    // ---- The Impressions game: the instructions, a question while the toy acts, the options,
    // and the screens after a right answer, a wrong one and the replay offer. The right option
    // is read from the trace's last "impression" line.
    const std::string kImpressions = kMenuWithToy + R"(
{"click": "MainMenu_PlayBTN"}
{"until": "scene", "scene": "PlayMenuScene", "timeout": 5}
{"until": "interactable", "object": "PlayMenu_ImpressionsBTN", "timeout": 5}
{"wait": 1.5}
{"click": "PlayMenu_ImpressionsBTN"}
{"until": "scene", "scene": "ImpressionsScene", "timeout": 10}
{"until": "interactable", "object": "OnCloseInstructionsButtonClicked", "timeout": 10}
)";
    // The option buttons are interactable only after the toy has finished acting, so the wait of
    // up to 30 s covers the acting. The script ends as soon as they unlock, which leaves most of
    // the answering time for the states that go on.
    const std::string kImpressionsOptions = kImpressions + R"(
{"click": "OnCloseInstructionsButtonClicked"}
{"until": "interactable", "object": "OnOptionButtonClicked0", "timeout": 30}
)";
    const std::vector<std::string> kOptionButtons{
        "OnOptionButtonClicked0", "OnOptionButtonClicked1", "OnOptionButtonClicked2",
        "OnOptionButtonClicked3"};
    // The given names come first and the four buttons after them. The parameter is taken by value,
    // so the caller's list is extended in a private copy. The helper refers to kOptionButtons by
    // reference and must not outlive this function, so it is used only while the list is being
    // built.
    auto withOptions = [&](std::vector<std::string> more) {
        more.insert(more.end(), kOptionButtons.begin(), kOptionButtons.end());
        return more;
    };
    const std::vector<std::string> kImpressionsFrame{"clockPanel", "gameScorePanel",
                                                     "highScorePanel", "OnBackButtonClicked"};
    // It can wrap withOptions: frame(withOptions({"wheelImage"})) gives the wheel, the four option
    // buttons and the four parts of the frame, nine landmarks in all.
    auto frame = [&](std::vector<std::string> more) {
        more.insert(more.end(), kImpressionsFrame.begin(), kImpressionsFrame.end());
        return more;
    };
    // The replay window, the figure and the ready text are listed as absent, so the instructions
    // must show before the round starts.
    states.push_back({"ImpressionsInstructions",
                      kImpressions + R"({"wait": 0.5})",
                      {"instructions/Window", "OnCloseInstructionsButtonClicked",
                       "instructions/Head", "instructions/Text"},
                      {"replay", "kelvaneBody", "readyText"},
                      false,
                      {},
                      true});
    // The wheel shows while the toy acts, and the question mark comes only when an answer is
    // awaited. The shot at 0.6 s after the wheel appears must therefore come before the acting
    // ends.
    states.push_back({"ImpressionsQuestion",
                      kImpressions + R"(
{"click": "OnCloseInstructionsButtonClicked"}
{"until": "shown", "object": "wheelImage", "timeout": 10}
{"wait": 0.6})",
                      frame(withOptions({"wheelImage"})),
                      {"instructions", "replay", "questionMarkImage", "readyText"},
                      false,
                      {},
                      true});
    // The lists are those of the question state with the wheel and the question mark exchanged,
    // which marks the change from acting to answering.
    states.push_back(
        {"ImpressionsOptions",
         kImpressionsOptions + R"({"wait": 0.2})",
         frame(withOptions({"questionMarkImage", "questionMark", "timerSeconds",
                            "OnOptionButtonClicked0/icon", "OnOptionButtonClicked3/icon"})),
         {"instructions", "replay", "wheelImage", "readyText"},
         false,
         {},
         true});
    // The right button is not known when this list is built, so the fixed script stops at the
    // unlocked options and the function makes the last commands from the trace of the run. It
    // captures nothing, which it needs, because the state outlives the local variables here. The
    // wait of 0.6 s follows the click directly, as ClickOption ends its text with a newline.
    states.push_back(
        {"ImpressionsRight",
         kImpressionsOptions,
         frame({"correctImage"}),
         {"instructions", "replay", "wrongImage", "questionMarkImage"},
         false,
         [](std::string_view trace) { return ClickOption(trace, true) + R"({"wait": 0.6})"; },
         true});
    // Passing false picks the button after the right one, so the answer is certain to be wrong
    // whatever the question was. Clicking a fixed button would be right from time to time.
    states.push_back(
        {"ImpressionsWrong",
         kImpressionsOptions,
         frame({"wrongImage"}),
         {"instructions", "replay", "correctImage", "questionMarkImage"},
         false,
         [](std::string_view trace) { return ClickOption(trace, false) + R"({"wait": 0.6})"; },
         true});
    // A wrong answer is also the way to the replay offer, so this starts like ImpressionsWrong and
    // then waits longer.
    states.push_back({"ImpressionsReplay",
                      kImpressionsOptions,
                      frame({"OnReplayButtonClicked", "OnExitButtonClicked", "replay/Title"}),
                      {"instructions", "kelvaneBody"},
                      false,
                      [](std::string_view trace) {
                          // The result is shown first, so the script waits for the replay button
                          // to be interactable, for up to 10 s, and not for a fixed time.
                          return ClickOption(trace, false) + R"(
{"until": "interactable", "object": "OnReplayButtonClicked", "timeout": 10}
{"wait": 0.5})";
                      },
                      true});
    // ---- Hot and Cold: the instructions, the prompt asking where the ball is, and each answer.
    const std::string kHotAndCold = kMenuWithToy + R"(
{"click": "MainMenu_PlayBTN"}
{"until": "scene", "scene": "PlayMenuScene", "timeout": 5}
{"until": "interactable", "object": "PlayMenu_HotAndColdBTN", "timeout": 5}
{"wait": 1}
{"click": "PlayMenu_HotAndColdBTN"}
{"until": "scene", "scene": "HotAndColdScene", "timeout": 10}
{"until": "interactable", "object": "OnCloseInstructionsButtonClicked", "timeout": 10}
)";
    // The ball shown to the toy and hidden behind the sofa, the start pressed and, 6 s later,
    // the answer buttons pulsing.
    const std::string kHotAndColdWhere = kHotAndCold + R"(
{"toy": "ball", "at": [1.5, 1.5]}
{"click": "OnCloseInstructionsButtonClicked"}
{"until": "shown", "object": "PlaceBall", "timeout": 20}
{"toy": "ball", "at": [1.0, 2.93]}
{"until": "interactable", "object": "OnStartButtonPressed", "timeout": 5}
{"click": "OnStartButtonPressed"}
{"until": "interactable", "object": "OnHotButtonClicked", "timeout": 10}
{"wait": 0.25}
)";
    // The timer and the question are listed as absent, because the round must not begin behind the
    // instructions.
    states.push_back({"HotAndColdInstructions",
                      kHotAndCold + R"({"wait": 1})",
                      {"instructionsPopup/Window", "instructionsPopup/Title",
                       "instructionsPopup/Text", "OnCloseInstructionsButtonClicked"},
                      {"timer", "Where"}});
    // The script ends 0.25 s after the answer buttons unlock, so they are caught while pulsing.
    // The start button is expected to have given way to them.
    states.push_back({"HotAndColdWhere",
                      kHotAndColdWhere,
                      {"Where", "OnHotButtonClicked", "OnColdButtonClicked", "timer",
                       "OnBackButtonClicked", "LeftLightColumn", "RightLightColumn"},
                      {"instructionsPopup", "Search", "OnStartButtonPressed"}});
    // Caught inside the first bolt of the answer's wire flash (only that wire's).
    states.push_back({"HotAndColdHot",
                      kHotAndColdWhere + R"(
{"click": "OnHotButtonClicked"}
{"wait": 0.05})",
                      {"Hot", "OnHotButtonClicked", "OnColdButtonClicked", "timer"},
                      {"Where", "coldWireElectricityEffects", "instructionsPopup"}});
    // The wait of 0.05 s falls inside the first bolt, which lights from 0 to 0.2 s. The hot wire's
    // effect is listed as absent, so an answer must light its own wire and not the other; the
    // state above checks the reverse.
    states.push_back({"HotAndColdCold",
                      kHotAndColdWhere + R"(
{"click": "OnColdButtonClicked"}
{"wait": 0.05})",
                      {"Cold", "OnHotButtonClicked", "OnColdButtonClicked", "timer"},
                      {"Where", "hotWireElectricityEffects", "instructionsPopup"}});
    // ---- Find the Ball: every phase, the ball put in front of the toy and then away.
    const std::string kFindTheBall = kMenuWithToy + R"(
{"toy": "ball", "at": [3.2, 2.5]}
{"click": "MainMenu_PlayBTN"}
{"until": "scene", "scene": "PlayMenuScene", "timeout": 5}
{"until": "interactable", "object": "PlayMenu_FindTheBallBTN", "timeout": 5}
{"wait": 1.5}
{"click": "PlayMenu_FindTheBallBTN"}
{"until": "scene", "scene": "FindTheBallScene", "timeout": 10}
{"until": "shown", "object": "instructionsPopup", "timeout": 5}
{"wait": 0.5})";
    // Each of the Find the Ball scripts extends an earlier one by a single phase. The ball was put
    // at 3.2, 2.5 before the game was opened, so this phase stays and waits for the toy to be
    // shown the ball.
    const std::string kFindTheBallCheck = kFindTheBall + R"(
{"click": "OnCloseInstructionsButtonClicked"}
{"until": "shown", "object": "ShowPressTheBall", "timeout": 5}
{"wait": 1})";
    // Moving the ball in front of the toy ends the previous phase. It is taken back to 3.2, 2.5
    // only after PlaceBall shows; moved sooner, the toy might not have noticed it.
    const std::string kFindTheBallPlace = kFindTheBallCheck + R"(
{"toy": "ball", "at": [1.45, 1.5]}
{"until": "shown", "object": "PlaceBall", "timeout": 5}
{"toy": "ball", "at": [3.2, 2.5]}
{"wait": 1})";
    // The ball is left at 3.2, 2.5 by the previous step, so the toy has not found it when the
    // search begins and the phase lasts long enough for a picture.
    const std::string kFindTheBallSearch = kFindTheBallPlace + R"(
{"click": "OnStartButtonPressed"}
{"until": "shown", "object": "Search", "timeout": 5})";
    // The ball behind the sofa, where the toy cannot see it: the clock runs out.
    const std::string kFindTheBallLost = kFindTheBallPlace + R"(
{"toy": "ball", "at": [1.0, 2.93]}
{"click": "OnStartButtonPressed"}
{"until": "shown", "object": "NotFound", "timeout": 130})";
    // These parts are expected in every phase after the instructions. The state for the
    // instructions lists its own landmarks and does not use them.
    const std::vector<std::string> kFindTheBallFrame{"FindTheBallCanvas/CenterFrame",
                                                     "OnBackButtonClicked", "LeftLightColumn",
                                                     "RightLightColumn"};
    // It works as the two helpers of the Impressions game do: the phase's own names first, then
    // the shared ones, in a copy.
    auto withFrame = [&](std::vector<std::string> more) {
        more.insert(more.end(), kFindTheBallFrame.begin(), kFindTheBallFrame.end());
        return more;
    };
    states.push_back(
        {"FindTheBallInstructions",
         kFindTheBall,
         {"instructionsPopup/Window", "instructionsPopup/Title", "instructionsPopup/Text",
          "instructionsPopup/Picture", "OnCloseInstructionsButtonClicked", "OnBackButtonClicked"},
         {"ShowPressTheBall", "timer", "OnStartButtonPressed"}});
    states.push_back({"FindTheBallShowPressTheBall",
                      kFindTheBallCheck,
                      withFrame({"ShowPressTheBall", "timer", "minutesToPlayGO"}),
                      {"instructionsPopup", "OnStartButtonPressed", "PlaceBall"}});
    // The picture is taken with the ball already moved away, waiting for the start button. The
    // play-again button is listed as absent because that phase has a button of its own.
    states.push_back(
        {"FindTheBallPlaceBall",
         kFindTheBallPlace,
         withFrame({"PlaceBall", "OnStartButtonPressed", "OnStartButtonPressed/Label"}),
         {"ShowPressTheBall", "OnPlayAgainButtonClicked"}});
    // Two seconds into the search the digits of the clock and some light bars are expected, and no
    // electricity, which belongs to the end of a round.
    states.push_back({"FindTheBallSearch",
                      kFindTheBallSearch + R"(
{"wait": 2})",
                      withFrame({"Search", "minutesToPlayGO", "secondsToPlayGO", "fractionToPlayGO",
                                 "LeftLightBar00", "RightLightBar01"}),
                      {"OnStartButtonPressed", "PlaceBall", "electricityEffects"}});
    // The ball is placed at 1.6, 1.5, near where it was first shown, and this is done before the
    // start so that the toy finds it soon. It builds on the placing script, since
    // kFindTheBallSearch would already have started with the ball away.
    states.push_back({"FindTheBallFound",
                      kFindTheBallPlace + R"(
{"toy": "ball", "at": [1.6, 1.5]}
{"click": "OnStartButtonPressed"}
{"until": "shown", "object": "Found", "timeout": 30}
{"wait": 0.1})",
                      withFrame({"Found", "timer"}),
                      {"Search", "OnPlayAgainButtonClicked"}});
    // Its script runs through a whole search, which makes it one of the slowest states; the
    // timeout of 130 s has to stay longer than the game's clock. The 0.1 s wait keeps it on the
    // result, which soon gives way to the offer to play again.
    states.push_back({"FindTheBallNotFound",
                      kFindTheBallLost + R"(
{"wait": 0.1})",
                      withFrame({"NotFound", "timer"}),
                      {"Search", "Found"}});
    // No click is needed to get here from the lost round: the offer follows by itself, within the
    // 10 s allowed.
    states.push_back(
        {"FindTheBallPlayAgain",
         kFindTheBallLost + R"(
{"until": "shown", "object": "PlayAgain", "timeout": 10}
{"wait": 0.5})",
         withFrame({"PlayAgain", "OnPlayAgainButtonClicked", "OnPlayAgainButtonClicked/Label"}),
         {"NotFound", "electricityEffects", "OnStartButtonPressed"}});
    // The games menu and every phase of both ball games on a tablet too.
    for (ScreenState& state : states)
        if (state.name == "PlayMenu" || state.name.starts_with("FindTheBall") ||
            state.name.starts_with("HotAndCold"))
            state.alsoFourByThree = true;
    // The settings states come after the tablet pass, so it does not touch them, and before the
    // German pass, which does. Their English half is copied there, which gives both
    // SettingsGerman, switched through the menu, and SettingsInGerman, started in that language.
    AddSettingsStates(states, kMenuWithToy);
    // ---- Feedback while the pairing waits: the searching ring from the moment the permission
    // is granted, and the hint after "I pressed it" came without the toy's button.
    states.push_back({"SearchingAfterPermission",
                      kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "searchingIndicator", "timeout": 5}
{"wait": 0.5})",
                      {"searchingIndicator/Ring/SearchingGraphic", "searchingIndicator/Text"},
                      {"holdNearToyPopup", "toyNotDetectedPopup", "locationPermissionPopup"}});
    // The popup is already shown when its button is clicked, so waiting only for "shown" would be
    // met at once, before anything had happened. Waiting for "hidden" first makes sure that it
    // went away and came back, this time with the hint in place of its usual text.
    states.push_back({"PressButtonWaiting",
                      kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "interactable", "object": "AuthenticationButtonClicked", "timeout": 30}
{"click": "AuthenticationButtonClicked"}
{"until": "hidden", "object": "toyDetectedPressButtonPopup", "timeout": 5}
{"until": "shown", "object": "toyDetectedPressButtonPopup", "timeout": 5}
{"wait": 0.5})",
                      {"toyDetectedPressButtonPopup/Window/Picture", "pressButtonWaitingText",
                       "AuthenticationButtonClicked"},
                      {"toyDetectedPressButtonPopup/Window/Text", "searchingIndicator"}});
    // ---- The reason badges of the off panels: no toy, and the toy charging in its dock.
    states.push_back({"MainMenuNotConnectedBadge",
                      kMenuWithoutToy,
                      {"BuddyControlPanel/notConnectedBadge", "PageDots/PageDot0",
                       "PreviousPanelButton", "NextPanelButton"},
                      {"BuddyControlPanel/dockedBadge"}});
    // As for FunctionUnavailablePopup, the 3 seconds let the menu notice the dock. The two badges
    // are alternatives, and the state without a toy above checks them the other way round.
    states.push_back({"MainMenuChargingBadge",
                      kMenuWithToy + R"(
{"toy": "dock"}
{"wait": 3})",
                      {"BuddyControlPanel/dockedBadge"},
                      {"BuddyControlPanel/notConnectedBadge"}});
    // ---- The not-connected icon searches again when tapped: the searching ring shows.
    states.push_back({"MainMenuSearchFromIcon",
                      kMenuWithoutToy + R"(
{"click": "bleNotConnected"}
{"until": "shown", "object": "searchingIndicator", "timeout": 5}
{"wait": 0.5})",
                      {"searchingIndicator/Ring/SearchingGraphic", "bleNotConnected"},
                      {"toyNotDetectedPopup", "bleConnected"}});
    // ---- While an expression plays, the locked buttons look locked and the badge says why.
    states.push_back({"DriveActing",
                      kDrive + R"(
{"until": "interactable", "object": "BuddyControl_Seq_Happy", "timeout": 5}
{"click": "BuddyControl_Seq_Happy"}
{"until": "shown", "object": "actingBadge", "timeout": 5}
{"wait": 0.3})",
                      {"actingBadge", "actingBadge/Label", "joystick"},
                      {"instructions"}});
    // ---- Turbo reads as on or off from its lamp.
    states.push_back({"DriveTurboLamp",
                      kDrive,
                      {"turboLampOff", "driveBatteryIcon", "driveLinkOn"},
                      {"turboLampOn", "driveLinkOff"}});
    // Same script as DriveTurbo, but only the lamp is checked here, against the DriveTurboLamp
    // state just above.
    states.push_back({"DriveTurboLampOn", kDrive + kTurboOn, {"turboLampOn"}, {"turboLampOff"}});
    // ---- The games show the toy's battery and connection as the drive screen does.
    states.push_back({"HotAndColdToyStatus",
                      kHotAndColdWhere,
                      {"gameBatteryIcon", "gameLinkOn", "OnBackButtonClicked", "timer"},
                      {"gameLinkOff"}});
    // It stops one second into the search, while the toy is driving and connected, so both status
    // signs have something to report.
    states.push_back({"FindTheBallToyStatus",
                      kFindTheBallSearch + R"(
{"wait": 1})",
                      {"gameBatteryIcon", "gameLinkOn", "OnBackButtonClicked"},
                      {"gameLinkOff"}});
    // The status is checked while the options are open, together with the clock and score panels
    // that share the screen with it.
    states.push_back({"ImpressionsToyStatus",
                      kImpressionsOptions + R"({"wait": 0.2})",
                      {"gameBatteryIcon", "gameLinkOn", "clockPanel", "gameScorePanel"},
                      {"gameLinkOff"},
                      false,
                      {},
                      true});
    // ---- The surface warning's button looks off and counts down while the video plays.
    states.push_back({"SurfacePopupWaiting",
                      R"(
{"until": "scene", "scene": "IntroVideoScene", "timeout": 5}
{"until": "scene", "scene": "SplashScene", "timeout": 60}
{"until": "shown", "object": "surfacePopup", "timeout": 20}
{"wait": 0.5})",
                      {"surfacePopup/Window", "understandButton", "understandTimeLeft"},
                      {"locationPermissionPopup"}});
    // ---- A resting mouse reads what an icon-only button does, beside the pointer and inside
    // the window at its corners.
    states.push_back({"MainMenuTooltip",
                      kMenuWithToy + R"(
{"hover": "OnTutorialButtonClicked"}
{"wait": 0.7})",
                      {"Tooltip/Rim/Box/Label", "OnTutorialButtonClicked"},
                      {}});
    // The pointer has to rest for the tooltip to appear, which the 0.7 s allow. This button and
    // the one on the menu above lie at different places, so the tooltip's position is checked at
    // more than one edge.
    states.push_back({"DriveBackTooltip",
                      kDrive + R"(
{"hover": "OnBackButtonClicked"}
{"wait": 0.7})",
                      {"Tooltip/Rim/Box/Label", "OnBackButtonClicked"},
                      {}});
    // ---- The acting badge keeps to the free middle in the left hand's layout too.
    states.push_back({"DriveActingLeftHand",
                      kDriveLeftHand + R"(
{"until": "interactable", "object": "BuddyControl_Seq_Happy", "timeout": 5}
{"click": "BuddyControl_Seq_Happy"}
{"until": "shown", "object": "actingBadge", "timeout": 5}
{"wait": 0.3})",
                      {"actingBadge", "actingBadge/Label", "moonriseLogo"},
                      {"instructions"}});
    // ---- Every state so far in German too, whose words run longest, but for those drawn in
    // German already and the diagnostic screens, which stay in English.
    {
        // The count is taken before the loop, because the loop appends to the same list. Testing
        // against states.size() would also visit the copies, and the end would keep moving away.
        const std::size_t englishStates = states.size();
        for (std::size_t i = 0; i < englishStates; ++i) {
            // This reference, and the name taken from it, point into the list and become invalid
            // when push_back makes it grow. They are used only before the push_back of the same
            // round and are bound anew in the next, which is also why an index is used and not an
            // iterator.
            const ScreenState& state = states[i];
            const std::string& name = state.name;
            // The ending matches the suffix from AddSettingsStates: SettingsHelpGerman is passed
            // over and SettingsHelp is copied. The length test demands something before the six
            // letters, so a state named just German would not count.
            const bool german = name.size() > 6 && name.ends_with("German");
            // Console states are known by their first word, and the console's test scenes by their
            // names ending in "Scene", such as PIDConfigScene. A new diagnostic state needs one of
            // the two forms, or it will get a German copy.
            const bool diagnostic = name.starts_with("Console") || name.ends_with("Scene");
            if (german || diagnostic || state.coreScreens != kelvan::AppOptions::CoreScreens::None)
                continue;
            // A full copy keeps the script, both lists and the flags, including those set by the
            // tablet pass, so PlayMenu becomes PlayMenuInGerman with the same shape. Only the name
            // and the language change, which works because scripts and landmarks use object names
            // and not translated text.
            ScreenState copy = state;
            copy.name += "InGerman";
            copy.language = "German";
            states.push_back(std::move(copy));
        }
    }
    // The core library's screens, over the first launch's starting scene.
    {
        using Screens = kelvan::AppOptions::CoreScreens;
        // There are no launch steps: the screens are opened by the choice given at the end of each
        // state and lie over the starting scene. The 2 seconds let the window finish appearing.
        const std::string kCoreUp = R"(
{"until": "shown", "object": "Privacy", "timeout": 5}
{"wait": 2})";
        // The values are given by position, so the ones before the choice of screens must be
        // written out even where they only say that nothing is wanted. These states come after the
        // German pass and so have no German copies.
        states.push_back({"CorePrivacy",
                          kCoreUp,
                          {"Privacy/Window", "ShieldIcon", "privacyTitle", "shortPolicy",
                           "PrivacyBackButton", "noPolicyAddress"},
                          {"FullPolicyButton"},
                          false,
                          nullptr,
                          false,
                          Screens::Services});
        // Leaving the privacy screen uncovers the consumer care one, so it is reached by going
        // back and not by opening it. The script waits until the first is hidden, or both could be
        // in the picture.
        states.push_back({"CoreConsumerCare",
                          kCoreUp + R"(
{"click": "PrivacyBackButton"}
{"until": "hidden", "object": "Privacy", "timeout": 5}
{"wait": 0.5})",
                          {"ConsumerCare/Window", "ChatIcon", "careText", "CareBackButton"},
                          {"Privacy"},
                          false,
                          nullptr,
                          false,
                          Screens::Services});
        const std::string kAgeUp = R"(
{"until": "shown", "object": "AgeVerification", "timeout": 5}
{"wait": 2})";
        // The warning is listed as absent here, because nothing has been confirmed yet; the next
        // state presses Done and expects it.
        states.push_back({"CoreAgeVerification",
                          kAgeUp,
                          {"AgeVerification/Window", "ageTitle", "DayWheel", "MonthWheel",
                           "YearWheel", "WheelSelection", "DoneButton", "CancelButton"},
                          {"ageWarning"},
                          false,
                          nullptr,
                          false,
                          Screens::AgeVerification});
        // Done on today's date: too young, so the warning shows and Done locks.
        states.push_back({"CoreAgeVerificationLockedOut",
                          kAgeUp + R"(
{"click": "DoneButton"}
{"until": "shown", "object": "ageWarning", "timeout": 5}
{"wait": 0.5})",
                          {"ageWarning", "DayWheel", "MonthWheel", "YearWheel", "DoneButton"},
                          {},
                          false,
                          nullptr,
                          false,
                          Screens::AgeVerification});
    }
    // ---- The photo booth and the video catalogue, opened as the test menu opens them. Scenario
    // runs have a test camera, whose picture shows in the photo.
    const std::string kBooth = R"({"until": "scene", "scene": "PhotoboothScene", "timeout": 5}
{"wait": 0.5}
)";
    // Taking a picture leads straight to the stickers, so this is the camera script with one
    // click. It ends with a newline like kBooth, and the gallery state relies on that when it adds
    // its own click.
    const std::string kBoothSticker = kBooth + R"({"click": "TakePhotoButton"}
{"wait": 0.5}
)";
    // The last value names the scene the app opens in, so the script only waits for that scene and
    // needs no way through the menus. The panels of the two other modes are listed as absent,
    // since one scene holds all three.
    states.push_back({"PhotoboothCamera",
                      kBooth,
                      {"photoImage", "TakePhotoButton", "SwapCameraButton", "GalleryButton",
                       "PhotoboothCanvas/BackButton", "PhotoboothCanvas/Title"},
                      {"StickerModePanel", "GalleryModePanel", "NoCameraText"},
                      false,
                      nullptr,
                      false,
                      kelvan::AppOptions::CoreScreens::None,
                      "PhotoboothScene"});
    // The camera's panel must have gone once the picture is taken, while the photo itself stays as
    // the ground for the stickers.
    states.push_back({"PhotoboothStickers",
                      kBoothSticker,
                      {"photoImage", "Well_Sticker_Robot", "Well_Sticker_Heart", "SaveButton",
                       "RetakeButton", "PhotoboothCanvas/BackButton"},
                      {"CameraModePanel", "GalleryModePanel"},
                      false,
                      nullptr,
                      false,
                      kelvan::AppOptions::CoreScreens::None,
                      "PhotoboothScene"});
    // Saving is what opens the gallery here, so it is sure to hold at least the picture just taken
    // and a thumbnail can be expected even after a fresh install. The large photo and its own
    // toggle are listed as absent, as they belong to looking at a single picture.
    states.push_back({"PhotoboothGallery",
                      kBoothSticker + R"({"click": "SaveButton"}
{"wait": 0.5}
)",
                      {"GalleryThumbnail", "GallerySelectToggle", "TrashButton", "CameraButton",
                       "PhotoboothCanvas/BackButton"},
                      {"photoImage", "CameraModePanel", "StickerModePanel", "PhotoSelectToggle"},
                      false,
                      nullptr,
                      false,
                      kelvan::AppOptions::CoreScreens::None,
                      "PhotoboothScene"});
    // Four statuses share one place in this scene, so the three others are listed as absent: the
    // screen must say that it is not set up, and not that it is loading or has failed.
    states.push_back(
        {"CatalogueNotSetUp",
         R"({"until": "scene", "scene": "VideoCatalogueScene", "timeout": 5}
{"wait": 0.5}
)",
         {"NotSetUpStatus", "VideoCatalogueCanvas/BackButton", "VideoCatalogueCanvas/Title"},
         {"LoadingStatus", "FailedStatus", "ResolvingStatus"},
         false,
         nullptr,
         false,
         kelvan::AppOptions::CoreScreens::None,
         "VideoCatalogueScene"});
    // The connection doctor: its "Why?" control over the not-detected popup, and its answer.
    states.push_back({"ToyNotDetectedWhy",
                      kToNotDetected,
                      {"toyNotDetectedPopup/Window", "whyControls/OnWhyButtonClicked"},
                      {"doctorPopup"}});
    // It uses the same start as the state above and clicks the control that the state above only
    // looks for. The click can follow directly, because kToNotDetected ends with a newline.
    states.push_back({"ConnectionDoctor",
                      kToNotDetected + R"({"click": "OnWhyButtonClicked"}
{"wait": 0.5})",
                      {"doctorPopup/Window", "doctorPopup/Window/WhyText",
                       "doctorPopup/Window/DoText", "OnDoctorOKButtonClicked"},
                      {}});
    return states;
}

}  // namespace

// The reference stays valid until the program ends, so callers may keep pointers to single states.
const std::vector<ScreenState>& AllScreenStates() {
    // The list is built on the first call, not at program start, so it does not depend on the
    // order in which other static objects are set up. The language guarantees that this happens
    // once, even when several threads call at the same time.
    static const std::vector<ScreenState> states = MakeStates();
    return states;
}

// The result is a separate copy of the whole list, so a caller may filter or reorder it without
// changing what AllScreenStates gives to others. Keep the result in a variable before taking
// references to its states, as they die with the returned list.
std::vector<ScreenState> FourByThreeScreenStates() {
    // Every state: a tablet held sideways is a shape the app meets as often as the others.
    return AllScreenStates();
}

}  // namespace screenshots
