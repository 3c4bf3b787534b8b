#include <gtest/gtest.h>

#include <string>

#include "AppRun.h"

namespace e2e {
namespace {

TEST(ConsoleScenarios, HiddenPressesOpenTheConsoleWhoseKeypadAndTestScenesReachTheToy) {
    DataDir data;
    const AppRun run = RunScenario("console.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder({
        {"scene", "MainMenuTestAppScene"},
        {"shown", "keyboardPopup"},
        {"hidden", "keyboardPopup"},
        // "0D0" is refused with its reason; after Delete, "0D" goes out as typed and is answered.
        Where::Contains("log", "3 digits are not whole bytes"),
        {"tx", "0D"},
        Where::StartsWith("rx", "0D "),
        {"scene", "SequenceMenuScene"},
        {"tx", "17 01 00 00"},
        {"rx", "17 01 00 00"},
        Where::StartsWith("log", "Sequence: e_HLS_Annoyed_01 ended after "),
        {"scene", "RemoteControlScene"},
        {"tx", "83 10 00 00 00 00"},
        {"rx", "0E 10"},
        {"tx", "83 00 00 00 00 00"},
        {"scene", "PIDConfigScene"},
        {"tx", "91 00"},
        Where::StartsWith("rx", "91 00 "),
        {"scene", "SpecialCommandsScene"},
        {"tx", "23"},
        Where::StartsWith("rx", "23 "),
        {"scene", "MainMenuTestAppScene"},
        {"log", "CONNECTION: Disconnect button pressed"},
        {"log", "CONNECTION: Start BLE"},
        {"shown", "toyConnectedPopup"},
    })) << run.Dump();
    // Nothing of the refused text went out, padded or not.
    EXPECT_EQ(run.trace.Count({"tx", "0D 00"}), 0);

    // The end report holds the measured time and the table's.
    const std::size_t report =
        run.trace.IndexOf(Where::StartsWith("log", "Sequence: e_HLS_Annoyed_01 ended after "));
    ASSERT_NE(report, Trace::npos);
    EXPECT_NE(run.trace.Text(report).find("(table 1.03 s)"), std::string::npos)
        << run.trace.Text(report);
    const double played = run.trace.TimeOf({"tx", "17 01 00 00"});
    const double ended = run.trace.TimeOf({"rx", "17 01 00 00"});
    EXPECT_NEAR(ended - played, 1.03, 0.1);
}

}  // namespace
}  // namespace e2e
