#include <gtest/gtest.h>

#include "AppRun.h"

namespace e2e {
namespace {

const Where kHello{"clip", "Ch3_Final_DxVox_BX_Hello"};
const Where kIAm{"clip", "Ch3_Final_DxVox_BX_I_am_B_X"};

TEST(LaunchScenarios, FirstLaunchGoesFromTheTutorialThroughPairingToTheMainMenu) {
    DataDir data;
    const AppRun run = RunScenario("first_launch.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder({{"scene", "StartingScene"},
                                      {"scene", "IntroVideoScene"},
                                      {"scene", "SplashScene"},
                                      {"shown", "surfacePopup"},
                                      {"shown", "locationPermissionPopup"},
                                      Where("scene", "PairingScene").And("mode", "additive"),
                                      {"shown", "toyDetectedPressButtonPopup"},
                                      {"shown", "toyConnectedPopup"},
                                      Where("scene", "MainMenuScene").And("mode", "single"),
                                      kHello}))
        << run.Dump();
    EXPECT_EQ(run.trace.Count(kIAm), 0) << "no greeting voice line on the very first launch";
    // The greeting follows the toy's own connect sequence by 0.5 s.
    const Where connectEnded{"rx", "17 01 03 00"};
    const std::size_t ended = run.trace.IndexOf(connectEnded);
    ASSERT_NE(ended, Trace::npos) << run.Dump();
    const double greeting = run.trace.TimeOf({"tx", "17 01 C2 00"}, ended);
    EXPECT_NEAR(greeting - run.trace.TimeOf(connectEnded), 0.5, 0.02);
    EXPECT_EQ(run.trace.Count({"analytics", "Buddy_Connected"}), 1);
}

TEST(LaunchScenarios, SecondLaunchGreetsAndTheToyAlreadyKnowsThePhone) {
    DataDir data;
    ASSERT_EQ(RunScenario("first_launch.jsonl", data.Path()).status, 0);
    const AppRun run = RunScenario("second_launch.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.trace.Count({"scene", "IntroVideoScene"}), 0);
    EXPECT_EQ(run.trace.Count({"shown", "toyDetectedPressButtonPopup"}), 0);
    EXPECT_EQ(run.trace.Count({"shown", "locationPermissionPopup"}), 0)
        << "the permission was granted before";
    EXPECT_TRUE(run.trace.HasInOrder({kIAm,
                                      {"scene", "SplashScene"},
                                      {"rx", "04 01"},
                                      {"shown", "toyConnectedPopup"},
                                      {"scene", "MainMenuScene"}}))
        << run.Dump();
}

TEST(LaunchScenarios, AToySwitchedOffInTheMainMenuIsMissedAndFoundAgain) {
    DataDir data;
    const AppRun run = RunScenario("toy_off_in_menu.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    const Where disconnected{"shown", "toyDisconnectedPopup"};
    const std::size_t lost = run.trace.IndexOf(disconnected);
    ASSERT_NE(lost, Trace::npos);
    const double lostAt = run.trace.TimeOf(disconnected);
    EXPECT_NEAR(run.trace.TimeOf({"clip", "Ch3_Final_DxVox_BX_Sor_sorry"}), lostAt, 0.05)
        << run.Dump();
    // The toy is back on after 1 s, but the link only scans again 3 s after the loss.
    const double firstNews = run.trace.TimeOf(Where::Has("rx"), lost);
    EXPECT_GE(firstNews - lostAt, 3.0) << run.Dump();
    // Then scan, connect, discover and the 0.5 s before subscribing.
    EXPECT_LE(firstNews - lostAt, 4.0) << run.Dump();
    EXPECT_NE(run.trace.IndexOf({"shown", "toyConnectedPopup"}, lost), Trace::npos)
        << "reconnected";
}

TEST(LaunchScenarios, AKnockedOverToyShowsTheFallPopupAndReportsEachFallOnce) {
    DataDir data;
    const AppRun run = RunScenario("knocked_over.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.trace.Count({"shown", "toyFallenOverPopup"}), 2);
    // A fall is reported once while its popup shows; standing up again ends that fall.
    EXPECT_EQ(run.trace.Count({"analytics", "Buddy_Fell"}), 2);
    // The voice line comes with the first fall popup (count 0) and then every fifth.
    EXPECT_EQ(run.trace.Count({"clip", "Ch3_Final_DxVox_BX_N_n_no_thank_you"}), 1) << run.Dump();
}

TEST(LaunchScenarios, BluetoothOffAsksToSwitchItOn) {
    DataDir data;
    const AppRun run = RunScenario("bluetooth_off.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.trace.Count({"shown", "turnOnBTPopup"}), 1);
    EXPECT_EQ(run.trace.Count(Where::Has("tx")), 0) << "nothing can be sent without Bluetooth";
}

TEST(LaunchScenarios, NoToyAtAllOffersToPlayWithoutIt) {
    DataDir data;
    const AppRun run = RunScenario("no_toy.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    const double pairing = run.trace.TimeOf({"scene", "PairingScene"});
    const double holdNear = run.trace.TimeOf({"shown", "holdNearToyPopup"});
    const double notDetected = run.trace.TimeOf({"shown", "toyNotDetectedPopup"});
    EXPECT_NEAR(holdNear - pairing, 5.0, 0.6) << run.Dump();
    EXPECT_NEAR(notDetected - pairing, 10.0, 0.6) << run.Dump();
    EXPECT_TRUE(
        run.trace.HasInOrder({{"shown", "toyNotDetectedPopup"}, {"scene", "MainMenuScene"}}));
}

TEST(LaunchScenarios, APermissionRefusedForGoodLeadsToTheSettingsPage) {
    DataDir data;
    const AppRun run = RunScenario("permission_refused_for_good.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder(
        {{"shown", "locationPermissionPopup"}, {"shown", "linkToSettingsPopup"}}));
    EXPECT_EQ(run.trace.Count({"scene", "PairingScene"}), 0);
}

TEST(LaunchScenarios, AFailedWaitAndAMalformedScenarioGiveTheirExitStatus) {
    DataDir data;
    const AppRun timedOut = RunScenario("times_out.jsonl", data.Path());
    EXPECT_EQ(timedOut.status, 1);
    EXPECT_EQ(timedOut.trace.Count(Where::StartsWith("error", "line 2: ")), 1) << timedOut.Dump();
    DataDir other;
    const AppRun malformed = RunScenario("malformed.jsonl", other.Path());
    EXPECT_EQ(malformed.status, 2);
    EXPECT_NE(malformed.errors.find("line 3"), std::string::npos) << malformed.errors;
    EXPECT_TRUE(malformed.trace.empty()) << "nothing runs";
}

}  // namespace
}  // namespace e2e
