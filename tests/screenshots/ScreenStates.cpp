#include "tests/screenshots/ScreenStates.h"

namespace screenshots {

namespace {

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

    const std::string kMenuWithToy =
        kToSurfaceWarning + kToPermission + kGrantPermission + kToMenuWithToy;

    // With the toy switched off, up to the popup that offers to play without it.
    const std::string kToNotDetected =
        R"({"toy": "power_off"})" + kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "holdNearToyPopup", "timeout": 10}
{"until": "shown", "object": "toyNotDetectedPopup", "timeout": 10}
{"wait": 0.5}
)";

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

    std::vector<ScreenState> states;
    states.push_back({"Starting",
                      R"({"until": "scene", "scene": "StartingScene", "timeout": 1}
{"wait": 0.05})",
                      {"StartingCanvas/Logo"},
                      {}});
    states.push_back({"TutorialLoading",
                      R"({"until": "scene", "scene": "IntroVideoScene", "timeout": 5}
{"wait": 0.05})",
                      {"loadingScreenBackground/LoadingText"},
                      {"skipButtonGO", "videoGO"}});
    states.push_back({"TutorialFirstViewing",
                      R"({"until": "scene", "scene": "IntroVideoScene", "timeout": 5}
{"until": "shown", "object": "videoGO", "timeout": 10}
{"wait": 2})",
                      {"videoGO/videoRawImage"},
                      {"skipButtonGO", "loadingScreenBackground"}});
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
    states.push_back({"LinkToSettingsPopup",
                      kToSurfaceWarning + kToPermission + R"(
{"permission": "deny_forever"}
{"click": "OnLocationPermissionPopupOKButtonClicked"}
{"until": "shown", "object": "linkToSettingsPopup", "timeout": 5}
{"wait": 1})",
                      {"linkToSettingsPopup/Window", "OnGoToSettingsButtonClicked"},
                      {"surfacePopup", "locationPermissionPopup"}});
    states.push_back(
        {"BluetoothOffPopup",
         R"({"bluetooth": false})" + kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "turnOnBTPopup", "timeout": 10}
{"wait": 1})",
         {"turnOnBTPopup/Window", "OnBLEEnabledOKButtonClicked"},
         {"turnOnBTPopupEnablingText", "holdNearToyPopup"}});
    states.push_back(
        {"BluetoothEnablingPopup",
         R"({"bluetooth": false})" + kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "interactable", "object": "OnBLEEnabledOKButtonClicked", "timeout": 10}
{"click": "OnBLEEnabledOKButtonClicked"}
{"wait": 0.3})",
         {"turnOnBTPopup/Window", "turnOnBTPopupEnablingText"},
         {"turnOnBTPopupAllowButton", "turnOnBTPopupPromptText"}});
    states.push_back(
        {"HoldNearToyPopup",
         R"({"toy": "power_off"})" + kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "holdNearToyPopup", "timeout": 10}
{"wait": 1})",
         {"holdNearToyPopup/Window", "holdNearToyPopup/Window/SearchingGraphic"},
         {"toyNotDetectedPopup", "connectingPopup"}});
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
    states.push_back({"ToyConnectedPopup",
                      kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "toyDetectedPressButtonPopup", "timeout": 30}
{"toy": "press_button"}
{"until": "shown", "object": "toyConnectedPopup", "timeout": 15}
{"wait": 0.5})",
                      {"toyConnectedPopup/Window", "OnToyConnectedClosePopupButtonClicked"},
                      {"toyDetectedPressButtonPopup"}});
    states.push_back({"Loading",
                      kToSurfaceWarning + kToPermission + kGrantPermission + R"(
{"until": "shown", "object": "toyDetectedPressButtonPopup", "timeout": 30}
{"toy": "press_button"}
{"until": "scene", "scene": "LoadingScene", "timeout": 15}
{"wait": 0.1})",
                      {"LoadingCanvas/LoadingText"},
                      {}});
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
    states.push_back({"NotConnectedPopup",
                      kMenuWithoutToy + R"(
{"click": "MainMenu_BuddyControlBTN"}
{"until": "shown", "object": "notConnectedPopup", "timeout": 5}
{"wait": 0.5})",
                      {"notConnectedPopup/Window", "notConnectedPopup/ClosePopup"},
                      {"MainMenuCanvas/functionUnavailablePopup"}});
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
    states.push_back(
        {"DriveLeftHand",
         kDriveLeftHand + R"({"wait": 0.5})",
         {"joystickBase_NormalMode", "turboButton", "OnBackButtonClicked", "moonriseLogo",
          "OnHelpButtonClicked", "leftHandUnselected", "rightHandSelected"},
         {"instructions", "leftHandSelected", "rightHandUnselected", "joystickBase_TurboMode",
          "electricityEffects_LeftHandMode", "electricityEffects_RightHandMode"}});
    states.push_back({"DriveTurbo",
                      kDrive + kTurboOn,
                      {"joystickBase_TurboMode", "turboButton", "TurboLabel", "OnBackButtonClicked",
                       "moonriseLogo", "OnHelpButtonClicked", "electricityEffects_RightHandMode"},
                      {"instructions", "electricityEffects_LeftHandMode"}});
    states.push_back({"DriveLeftHandTurbo",
                      kDriveLeftHand + kTurboOn,
                      {"joystickBase_TurboMode", "turboButton", "TurboLabel", "OnBackButtonClicked",
                       "moonriseLogo", "OnHelpButtonClicked", "electricityEffects_LeftHandMode"},
                      {"instructions", "electricityEffects_RightHandMode"}});
    states.push_back({"TutorialAgain",
                      kMenuWithToy + R"(
{"click": "OnTutorialButtonClicked"}
{"until": "scene", "scene": "IntroVideoScene", "timeout": 10}
{"until": "shown", "object": "videoGO", "timeout": 10}
{"wait": 1})",
                      {"OnSkipButtonClicked", "videoGO/videoRawImage"},
                      {"loadingScreenBackground"}});
    // The connection doctor: its "Why?" control over the not-detected popup, and its answer.
    states.push_back({"ToyNotDetectedWhy",
                      kToNotDetected,
                      {"toyNotDetectedPopup/Window", "whyControls/OnWhyButtonClicked"},
                      {"doctorPopup"}});
    states.push_back({"ConnectionDoctor",
                      kToNotDetected + R"({"click": "OnWhyButtonClicked"}
{"wait": 0.5})",
                      {"doctorPopup/Window", "doctorPopup/Window/WhyText",
                       "doctorPopup/Window/DoText", "OnDoctorOKButtonClicked"},
                      {}});
    return states;
}

}  // namespace

const std::vector<ScreenState>& AllScreenStates() {
    static const std::vector<ScreenState> states = MakeStates();
    return states;
}

}  // namespace screenshots
