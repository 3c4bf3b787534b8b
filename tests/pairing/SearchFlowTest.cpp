// The search for the toy: Bluetooth start, scanning, the hint and failure popups, searching
// again, Bluetooth off, and leaving without the toy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/AudioManager.h"

#include "PairingFixture.h"
#include "app/GameManager.h"

namespace pairingtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SearchFlow = HandPlayedPairing;

// The link answers the start straight away here, so by the time the test looks the controller has
// already left LOADING_STATE and its half second for DETECTING_STATE.
TEST_F(SearchFlow, StartingTheSceneHandsTheLinkItsCallbacksAndStartsScanning) {
    OpenPairingOverSplash();
    auto& link = this->link();
    EXPECT_TRUE(link.BLEStartedCallback && link.OKStartingBLECallback && link.ToyFoundCallback &&
                link.BLEConnectionCompleteCallback && link.ToyDisconnectedCallback);
    EXPECT_EQ(controller().state, pairingState::DETECTING_STATE);
    // The detecting phase begins with five seconds; the tolerance allows for the few frames
    // already run.
    EXPECT_NEAR(controller().timeout, 5.0, 0.05);
    EXPECT_EQ(central->scans, 1);
    EXPECT_THAT(central->logs, ::testing::Contains("assigning BLE callbacks"));
    EXPECT_TRUE(log.Has("InitializeBLE"));
    // Records the state and timeout the process begins with, which can no longer be read from the
    // controller at this point.
    EXPECT_TRUE(
        log.Has("CONNECTION PSC StartPairingProcess start state = LOADING_STATE, timeout = 0.5"));
    EXPECT_THAT(ShownPopups(), IsEmpty());
    EXPECT_EQ(ActiveScene(), "SplashScene") << "the pairing scene only lies over the splash scene";
}

// What is up at each moment of a search that never finds the toy, counted from the scene start.
struct SearchMoment {
    double seconds;
    pairingState state;
    // Compared as a whole with ShownPopups, so an unexpected extra popup fails too; empty means
    // nothing is up.
    std::vector<std::string> popups;
};

// Two timings run side by side. The popups are paced from the scene start, at 5 and 10 seconds,
// while the states run out one after the other: 5 seconds of detecting, then 10 of scanning, which
// ends at 15. The failure popup is therefore up for five seconds before TIMEOUT_STATE is reached.
TEST_F(SearchFlow, ASearchWithoutToyShowsTheHintAtFiveSecondsAndTheFailureAtTen) {
    OpenPairingOverSplash();
    const double start = Now();
    // Each change is caught between a moment 0.1 s before it and one 0.1 s after it; the last row
    // shows that nothing more happens once the search has timed out.
    const std::vector<SearchMoment> moments{
        {4.9, pairingState::DETECTING_STATE, {}},
        {5.1, pairingState::SCANNING_STATE, {"holdNearToyPopup"}},
        {9.9, pairingState::SCANNING_STATE, {"holdNearToyPopup"}},
        {10.1, pairingState::SCANNING_STATE, {"toyNotDetectedPopup"}},
        {14.9, pairingState::SCANNING_STATE, {"toyNotDetectedPopup"}},
        {15.1, pairingState::TIMEOUT_STATE, {"toyNotDetectedPopup"}},
        {40.0, pairingState::TIMEOUT_STATE, {"toyNotDetectedPopup"}},
    };
    for (const auto& moment : moments) {
        // Steps the remainder measured from the start, so an overshoot in one step is taken off
        // the next and does not add up: from 4.9 to 5.1 it advances about 0.2 s.
        engine.StepSeconds(start + moment.seconds - Now());
        EXPECT_EQ(controller().state, moment.state) << "at " << moment.seconds << " s";
        EXPECT_EQ(ShownPopups(), moment.popups) << "at " << moment.seconds << " s";
    }
    EXPECT_THAT(central->logs, ::testing::Contains("Scanning timeout"));
    EXPECT_TRUE(log.Has("CONNECTION PSC Detecting state holdNearToy = True"))
        << "the paced hint came first, so the detecting timeout found it showing";
    EXPECT_EQ(PlayedCount("SFX SFX_Popup"), 1)
        << "only the scanning timeout's failure popup sounds";
}

// Reaching TIMEOUT_STATE changes what is shown but does not stop the scan, which is why a toy
// reported at 16 seconds is still taken up.
TEST_F(SearchFlow, ScanningGoesOnAfterTheTimeoutSoALateToyStillConnects) {
    OpenPairingOverSplash();
    engine.StepSeconds(16);
    ASSERT_EQ(controller().state, pairingState::TIMEOUT_STATE);
    EXPECT_EQ(central->stopScans, 0);
    central->ReportToy();
    EXPECT_EQ(controller().state, pairingState::CONNECTING_STATE);
    // Finding the toy leads no further than CONNECTING_STATE; the discovery is what completes the
    // connection, and the controller moves on to EXITING_STATE within the following 0.6 s.
    central->DiscoverToy();
    engine.StepSeconds(0.6);
    EXPECT_EQ(controller().state, pairingState::EXITING_STATE);
    EXPECT_THAT(ShownPopups(), IsEmpty()) << "the link coming up clears the failure popup";
}

// The connecting timeout counts from the moment the toy was found, not from the scene start: found
// at 1 second, it runs out at 11.
TEST_F(SearchFlow, AToyFoundButNeverConnectedEndsInTheFailurePopupTenSecondsLater) {
    OpenPairingOverSplash();
    engine.StepSeconds(1);
    central->ReportToy();  // no characteristics follow
    const double found = Now();
    ASSERT_EQ(controller().state, pairingState::CONNECTING_STATE);
    // Now 10.9 seconds after the scene start: the paced failure popup has been up since 10, while
    // connecting has about 0.1 s left.
    engine.StepSeconds(9.9);
    EXPECT_EQ(controller().state, pairingState::CONNECTING_STATE);
    EXPECT_TRUE(Shown("toyNotDetectedPopup")) << "ten seconds of searching in all";
    // Steps up to the moment the state changes, giving up after a second, so that the time can be
    // measured and not merely bounded.
    EXPECT_TRUE(StepUntil([&] { return controller().state == pairingState::TIMEOUT_STATE; }, 1));
    EXPECT_NEAR(Now() - found, 10.0, 0.05);
    EXPECT_THAT(central->logs, ::testing::Contains("Connecting timeout"));
}

// Searching again from each point a search can have stalled at: the plug-in lets go of a
// connection still under way, and a new scan finds the toy.
struct SearchAgainCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores, as GoogleTest requires.
    const char* name;
    double toyFoundAt;  // seconds after the scene start; below 0 for never
    // Seconds after the scene start as well, and later than 10, since the button belongs to the
    // failure popup that comes up then.
    double clickAt;
    pairingState stateAtClick;
    // The connections already closed before the click; filled where the connecting timeout has
    // done so by itself.
    std::vector<std::string> disconnectsAtClick;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case's name in
// place of its raw bytes.
void PrintTo(const SearchAgainCase& c, std::ostream* out) {
    *out << c.name;
}

class SearchAgain : public HandPlayedPairing,
                    public ::testing::WithParamInterface<SearchAgainCase> {};

// Checks the disconnects twice, before and after the click, to tell a connection closed by the
// timeout from one closed by searching again.
TEST_P(SearchAgain, AlwaysScansAnewAndFindsTheToy) {
    OpenPairingOverSplash();
    const double start = Now();
    if (GetParam().toyFoundAt >= 0) {
        engine.StepSeconds(GetParam().toyFoundAt);
        central->ReportToy();  // no characteristics follow
    }
    // Steps the rest of the way to the click: with the toy found at 9 and the click at 10.5, that
    // is about 1.5 s.
    engine.StepSeconds(start + GetParam().clickAt - Now());
    ASSERT_EQ(controller().state, GetParam().stateAtClick);
    ASSERT_TRUE(Shown("toyNotDetectedPopup"));
    EXPECT_EQ(central->disconnectedAddresses, GetParam().disconnectsAtClick);

    ASSERT_TRUE(ui.Click("StartPairingProcessFromButtonClick"));
    // The same list is expected whoever closed the connection. While still connecting, the click
    // itself adds the address; after the connecting timeout the address is already there and the
    // click must not add it again. With no toy found there is nothing to close.
    EXPECT_EQ(central->disconnectedAddresses,
              (GetParam().toyFoundAt >= 0 ? std::vector<std::string>{"C0:FF:EE:00:00:01"}
                                          : std::vector<std::string>{}))
        << "a connection under way is closed once";
    EXPECT_EQ(central->scans, 2);
    // The link has to accept the same toy afresh, which it could not do if the earlier attempt
    // still counted as under way.
    central->ReportToy();
    central->DiscoverToy();
    engine.StepSeconds(0.6);
    EXPECT_EQ(controller().state, pairingState::EXITING_STATE);
    EXPECT_TRUE(link().IsConnectedToToy());
}

// The times follow from the timeouts. Scanning ends at 15, so the click at 15.5 finds
// TIMEOUT_STATE. A toy found at 9 could connect until 19, so at 10.5 the connection is still under
// way. One found at 1 times out at 11, just before the click at 11.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchAgain,
    ::testing::Values(
        SearchAgainCase{"AfterTheScanningTimeout", -1, 15.5, pairingState::TIMEOUT_STATE, {}},
        SearchAgainCase{"WhileStillConnecting", 9, 10.5, pairingState::CONNECTING_STATE, {}},
        SearchAgainCase{"AfterTheConnectingTimeout",
                        1,
                        11.5,
                        pairingState::TIMEOUT_STATE,
                        {"C0:FF:EE:00:00:01"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The toy is found at 1 second and the click comes at 10.5, in the gap between the failure popup
// at 10 and the connecting timeout at 11.
TEST_F(SearchFlow, PlayingWithoutTheToyWhileConnectingLetsTheConnectionGo) {
    OpenPairingOverSplash();
    engine.StepSeconds(1);
    central->ReportToy();
    engine.StepSeconds(9.5);
    ASSERT_EQ(controller().state, pairingState::CONNECTING_STATE);
    ASSERT_TRUE(ui.Click("PlayWithoutToy"));
    EXPECT_EQ(central->disconnectedAddresses, (std::vector<std::string>{"C0:FF:EE:00:00:01"}));
    // Giving up the connection also frees the link to look for a toy again.
    EXPECT_TRUE(link().canScanForToy);
    // The discovery arrives after the player has moved on; it must neither connect the link nor
    // disturb the change to the main menu.
    central->DiscoverToy();  // late, from the connection given up
    engine.StepSeconds(2);
    EXPECT_FALSE(link().IsConnectedToToy());
    EXPECT_EQ(ActiveScene(), "MainMenuScene");
    EXPECT_THAT(ShownPopups(), IsEmpty());
}

// Loading is given half a second, so the two looks at 0.45 and 0.55 s lie on either side of its
// end.
TEST_F(SearchFlow, BluetoothOffShowsTheTurnOnPopupHalfASecondAfterTheStart) {
    central->startAnswer = HandPlayedCentral::StartAnswer::BluetoothOff;
    OpenPairingOverSplash();
    engine.StepSeconds(0.45);
    EXPECT_EQ(controller().state, pairingState::LOADING_STATE);
    EXPECT_FALSE(Shown("turnOnBTPopup"));
    engine.StepSeconds(0.1);
    EXPECT_EQ(controller().state, pairingState::BLE_OFF_STATE);
    EXPECT_THAT(ShownPopups(), ElementsAre("turnOnBTPopup"));
    EXPECT_EQ(PlayedCount("SFX SFX_Popup"), 1);
    EXPECT_TRUE(log.Has("should show turn on Bluetooth popup"));
    EXPECT_EQ(central->stopScans, 1);
    // Long enough to pass both the 5 and the 10 second marks at which a running search would show
    // its popups.
    engine.StepSeconds(12);
    EXPECT_THAT(ShownPopups(), ElementsAre("turnOnBTPopup"))
        << "no search hints while Bluetooth is off";
}

// Follows one click through two delays: the popup shows the enabling text for two seconds and
// closes, and the link starts a second after that, three seconds from the click.
TEST_F(SearchFlow, TheAllowButtonSwitchesBluetoothOnAndStartsTheLinkThreeSecondsLater) {
    central->startAnswer = HandPlayedCentral::StartAnswer::BluetoothOff;
    // The adapter's switch and the plug-in's answer are set apart: the first is what the allow
    // button acts on, the second decides how a start of the link ends.
    adapter->enabled = false;
    OpenPairingOverSplash();
    engine.StepSeconds(0.6);
    ASSERT_TRUE(Shown("turnOnBTPopup"));
    // Changed once the popup is up, so the first start has failed and the next one will succeed.
    central->startAnswer = HandPlayedCentral::StartAnswer::Succeed;
    const int startsBefore = central->initializeCalls;

    // The button object carries the handler's name, while turnOnBTPopupAllowButton is the part of
    // the popup that disappears after the press.
    ASSERT_TRUE(ui.Click("OnBLEEnabledOKButtonClicked"));
    const double clicked = Now();
    EXPECT_EQ(adapter->enableRequests, 1);
    EXPECT_TRUE(log.Has("******* Enabling BLE"));
    EXPECT_TRUE(log.Has("*************** Delay Initializing BLE"));
    EXPECT_FALSE(Shown("turnOnBTPopupAllowButton"));
    EXPECT_FALSE(Shown("turnOnBTPopupPromptText"));
    EXPECT_TRUE(Shown("turnOnBTPopupEnablingText"));

    EXPECT_TRUE(StepUntil([&] { return !Shown("turnOnBTPopup"); }, 3));
    EXPECT_NEAR(Now() - clicked, 2.0, 0.05);
    // Fetched with hidden objects included, as the popup has just closed. Shown would be false for
    // anything inside it, so the checks read activeSelf to see that the popup is back in its first
    // look for the next time it opens.
    engine::GameObject& window = *engine.FindAll("turnOnBTPopup", true).front();
    EXPECT_TRUE(window.Find("Window/turnOnBTPopupAllowButton")->activeSelf());
    EXPECT_TRUE(window.Find("Window/turnOnBTPopupPromptText")->activeSelf());
    EXPECT_FALSE(window.Find("Window/turnOnBTPopupEnablingText")->activeSelf());

    // Two seconds in, the popup is gone but the link has not been started yet.
    EXPECT_EQ(central->initializeCalls, startsBefore);
    EXPECT_TRUE(StepUntil([&] { return central->initializeCalls > startsBefore; }, 2));
    EXPECT_NEAR(Now() - clicked, 3.0, 0.05);
    EXPECT_EQ(controller().state, pairingState::DETECTING_STATE);
    EXPECT_EQ(central->scans, 1);
}

// With the answer held back the link reports neither success nor failure, so the half second of
// loading running out is what decides.
TEST_F(SearchFlow, ASlowBluetoothStartCountsAsOff) {
    central->startAnswer = HandPlayedCentral::StartAnswer::Hold;
    OpenPairingOverSplash();
    engine.StepSeconds(0.6);
    EXPECT_EQ(controller().state, pairingState::BLE_OFF_STATE);
    EXPECT_THAT(ShownPopups(), ElementsAre("turnOnBTPopup"));
}

// Losing focus while Bluetooth is off sets a flag; regaining it clears the flag and schedules the
// restart, so the flag is already down while the three seconds are still running.
TEST_F(SearchFlow, RegainingFocusWithBluetoothOffStartsTheLinkAgainThreeSecondsLater) {
    central->startAnswer = HandPlayedCentral::StartAnswer::BluetoothOff;
    OpenPairingOverSplash();
    engine.StepSeconds(0.6);
    ASSERT_EQ(controller().state, pairingState::BLE_OFF_STATE);
    engine.SetFocus(false);
    EXPECT_FALSE(Shown("turnOnBTPopup")) << "a system dialog over the app hides the popup";
    EXPECT_TRUE(controller().reInitBLEWhenRegainFocus);

    engine.SetFocus(true);
    const double regained = Now();
    EXPECT_FALSE(controller().reInitBLEWhenRegainFocus);
    const int starts = central->initializeCalls;  // the link's own restart on focus included
    // Set after the focus returns, so the link's own immediate restart still meets Bluetooth off
    // and the delayed start is the one that succeeds.
    central->startAnswer = HandPlayedCentral::StartAnswer::Succeed;
    EXPECT_TRUE(StepUntil([&] { return central->initializeCalls > starts; }, 4));
    EXPECT_NEAR(Now() - regained, 3.0, 0.05);
    EXPECT_EQ(controller().state, pairingState::DETECTING_STATE);
    EXPECT_EQ(central->scans, 1);
}

TEST_F(SearchFlow, SearchAgainRestartsTheLinkAndThePopupPacing) {
    OpenPairingOverSplash();
    engine.StepSeconds(15.5);
    ASSERT_TRUE(Shown("toyNotDetectedPopup"));
    // Empties the record, so that the list below holds the sounds made by the click and not the
    // failure popup's.
    audio->ClearCalls();

    ASSERT_TRUE(ui.Click("StartPairingProcessFromButtonClick"));
    const double clicked = Now();
    EXPECT_THAT(Played(), ElementsAre("SFX SFX_ButtonPress"));
    EXPECT_THAT(ShownPopups(), IsEmpty());
    EXPECT_EQ(controller().state, pairingState::DETECTING_STATE);
    // Both flags go down with the restart, and the hint then comes up a second time, five seconds
    // after the click.
    EXPECT_FALSE(controller().hasHoldNearPopupBeenShown);
    EXPECT_FALSE(controller().hasToyNotDetectedPopupBeenShown);
    EXPECT_EQ(central->initializeCalls, 1)
        << "the plug-in is still up: searching again does not start it anew";
    EXPECT_TRUE(StepUntil([&] { return Shown("holdNearToyPopup"); }, 6));
    EXPECT_NEAR(Now() - clicked, 5.0, 0.1);
}

// A new search while Bluetooth is off goes straight back to BLE_OFF_STATE, without a further half
// second of loading.
TEST_F(SearchFlow, SearchAgainWithBluetoothOffAsksToTurnItOn) {
    central->startAnswer = HandPlayedCentral::StartAnswer::BluetoothOff;
    OpenPairingOverSplash();
    engine.StepSeconds(0.6);
    controller().ShowFunctionUnavailablePopup();  // a popup that searching again must clear
    // Called directly, because the button for it sits on toyNotDetectedPopup, which is not up
    // while Bluetooth is off.
    controller().StartPairingProcessFromButtonClick();
    EXPECT_EQ(controller().state, pairingState::BLE_OFF_STATE);
    EXPECT_THAT(ShownPopups(), ElementsAre("turnOnBTPopup"));
}

// Playing without the toy from each scene the failure popup can be up in.
struct PlayWithoutToyCase {
    const char* scene;
    // Equal to scene where the player is expected to stay put.
    const char* sceneAfterwards;
};

class PlayWithoutToy : public HandPlayedPairing,
                       public ::testing::WithParamInterface<PlayWithoutToyCase> {};

// The pairing controller and its search survive the change of scene: the failure popup still comes
// ten seconds after the pairing scene opened, whichever scene lies below by then.
TEST_P(PlayWithoutToy, GoesToTheMainMenuUnlessAlreadyThereOrInTheSettings) {
    OpenPairingOverSplash();
    // OpenPairingOverSplash has already made the splash scene the active one, so that case needs
    // no load.
    if (std::string(GetParam().scene) != "SplashScene") {
        engine.LoadScene(GetParam().scene);
        engine.StepFrames(1);
    }
    engine.StepSeconds(10.2);
    ASSERT_TRUE(Shown("toyNotDetectedPopup"));
    audio->ClearCalls();
    // Put to false first, so that finding it true afterwards can be credited to the click.
    link().canScanForToy = false;

    ASSERT_TRUE(ui.Click("PlayWithoutToy"));
    EXPECT_THAT(ShownPopups(), IsEmpty());
    EXPECT_THAT(Played(), ElementsAre("SFX SFX_ButtonPress"));
    EXPECT_EQ(controller().state, pairingState::EXITING_STATE);
    EXPECT_TRUE(link().canScanForToy) << "Bluetooth is on, so the link may scan again";
    // Leaves time for the change of scene to finish, passing through LoadingScene on the way.
    engine.StepSeconds(2);
    EXPECT_EQ(ActiveScene(), GetParam().sceneAfterwards);
    const bool stays = std::string(GetParam().scene) == GetParam().sceneAfterwards;
    EXPECT_EQ(log.Has(std::string("not changing scene after connection. Current Scene is ") +
                      GetParam().scene),
              stays);
    // The way to the main menu passes through LoadingScene exactly once; where the player stays,
    // it is never loaded.
    EXPECT_EQ(std::count(scenesLoaded.begin(), scenesLoaded.end(), "LoadingScene"), stays ? 0 : 1);
}

// The scene's name doubles as the test's name, so a scene can appear in one case only.
INSTANTIATE_TEST_SUITE_P(FromEachScene, PlayWithoutToy,
                         ::testing::Values(PlayWithoutToyCase{"SplashScene", "MainMenuScene"},
                                           PlayWithoutToyCase{"SettingsScene", "SettingsScene"},
                                           PlayWithoutToyCase{"MainMenuScene", "MainMenuScene"},
                                           PlayWithoutToyCase{"PhotoboothScene", "MainMenuScene"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The previous scene is the splash scene and not the pairing scene, because pairing was opened on
// top of it and never became the active scene.
TEST_F(SearchFlow, HelpOpensTheSettingsAndTellsThemItCameFromPairing) {
    OpenPairingOverSplash();
    engine.StepSeconds(10.2);
    ASSERT_TRUE(ui.Click("OnHelpButtonClicked"));
    EXPECT_THAT(ShownPopups(), IsEmpty());
    EXPECT_TRUE(kelvan::GameManager::Instance()->GetIsPairingHelpClicked());
    engine.StepSeconds(2);
    EXPECT_EQ(ActiveScene(), "SettingsScene");
    EXPECT_EQ(kelvan::GameManager::Instance()->GetPreviousScene(), "SplashScene");
}

// The page comes from the settings entry, which is filled in before the scene opens. The gate
// replaces the failure popup, and cancelling it brings neither that popup nor another scene.
TEST_F(SearchFlow, LearnAboutTheToyShowsTheParentalGateWithTheProductPage) {
    settings->SetString("website.learnAboutToy", "https://toys.example/kelvan");
    OpenPairingOverSplash();
    engine.StepSeconds(10.2);
    ASSERT_TRUE(ui.Click("OnLearnAboutToyButtonClicked"));
    EXPECT_THAT(ShownPopups(), ElementsAre("parentalGatePopup"));
    EXPECT_EQ(controller().GetURLToOpen(), "https://toys.example/kelvan");
    ASSERT_TRUE(ui.Click("OnCancelClicked"));
    // The gate closes once its click has sounded.
    engine.StepSeconds(
        kelvan::AudioManager::Instance()->GetDuration(kelvan::AUDIO::SFX_ButtonPress) + 0.1);
    EXPECT_THAT(ShownPopups(), IsEmpty());
    EXPECT_EQ(ActiveScene(), "SplashScene");
}

}  // namespace
}  // namespace pairingtest
