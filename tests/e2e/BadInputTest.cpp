#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "AppRun.h"

namespace e2e {
namespace {

const Where kWriteFailed{"ble_error", "Failed to write characteristic"};

// Every write fails for a while (with a focus loss, so the link checks on the toy), then the
// air clears: the failures are in the trace, the link stays up as Bluetooth is still on, and
// the toy answers again afterwards.
TEST(BadInput, WritesThatFailAreTracedAndTheLinkCarriesOn) {
    DataDir data;
    const AppRun run = RunScenario("write_fails.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_GE(run.trace.Count(kWriteFailed), 5) << run.Dump();
    EXPECT_EQ(run.trace.Count({"shown", "toyDisconnectedPopup"}), 0) << run.Dump();
    std::size_t last = run.trace.IndexOf(kWriteFailed);
    ASSERT_NE(last, std::string::npos);
    for (std::size_t next; (next = run.trace.IndexOf(kWriteFailed, last + 1)) != std::string::npos;)
        last = next;
    EXPECT_NE(run.trace.IndexOf({"rx", "03 00 00"}, last), std::string::npos)
        << "the toy answers the dock poll once writes get through again\n"
        << run.Dump();
}

// The main menu and the pairing scene both have a "functionUnavailablePopup": the trace names
// the one shown by its path too, and the menu's close buttons are no popups of their own.
TEST(BadInput, APopupNameTwoScenesShareComesWithItsPath) {
    DataDir data;
    const AppRun run = RunScenario("function_unavailable.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    const std::string menuPopup = "MainMenuCanvas/functionUnavailablePopup";
    EXPECT_TRUE(
        run.trace.HasInOrder({Where("shown", "functionUnavailablePopup").And("path", menuPopup),
                              Where("hidden", "functionUnavailablePopup").And("path", menuPopup)}))
        << run.Dump();
    EXPECT_EQ(run.trace.Count(Where::EndsWith("shown", "ClosePopup")) +
                  run.trace.Count(Where::EndsWith("hidden", "ClosePopup")),
              0)
        << run.Dump();
}

// A damaged settings file is moved aside with a warning, which reaches standard error and
// the trace without KELVAN_LOG.
TEST(BadInput, DeviceLogWarningsReachStandardErrorAndTheTrace) {
    DataDir data;
    std::ofstream(data / "settings") << "not settings at all\n";
    ::unsetenv("KELVAN_LOG");
    const AppRun run = RunScenario("starts.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_NE(run.errors.find("[warning] Settings file "), std::string::npos) << run.Dump();
    EXPECT_EQ(run.errors.find("[information]"), std::string::npos) << "only with KELVAN_LOG=1";
    EXPECT_EQ(run.trace.Count({"level", "warning"}), 1) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder({Where::StartsWith("log", "Settings file ")})) << run.Dump();
}

// A device id of any text pairs: the toy is asked with six bytes, and lets the phone in.
TEST(BadInput, ADeviceIdThatIsNoHexadecimalNumberStillPairs) {
    DataDir data;
    const AppRun run =
        RunScenario("first_launch.jsonl", data.Path(), {"--device-id", "my-laptop-01"});
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder({{"tx", "04 00 D3 A8 78 B4 0D 32"},
                                      {"tx", "04 01 D3 A8 78 B4 0D 32"},
                                      {"rx", "04 01"},
                                      {"scene", "MainMenuScene"}}))
        << run.Dump();
}

TEST(BadInput, AnUnknownLanguageRunsWithAWarningNamingTheKnownOnes) {
    DataDir data;
    const AppRun run = RunScenario("starts.jsonl", data.Path(), {"--lang", "klingon"});
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_NE(run.errors.find("--lang klingon is none of the app's languages (english, french, "
                              "german, italian, portuguese, spanish)"),
              std::string::npos)
        << run.errors;
    const AppRun known = RunScenario("starts.jsonl", data.Path(), {"--lang", "German"});
    EXPECT_EQ(known.errors.find("--lang"), std::string::npos) << known.errors;
}

TEST(BadInput, ATraceThatCannotBeWrittenFailsTheRun) {
    DataDir data;
    const AppRun run = RunScenario("starts.jsonl", data.Path(), {"--trace", "/dev/full"});
    EXPECT_EQ(run.status, 3) << run.Dump();
    EXPECT_NE(run.errors.find("the trace /dev/full was not written in full: No space left"),
              std::string::npos)
        << run.errors;
}

TEST(BadInput, AFifoAsTheScenarioIsRefusedAtOnce) {
    DataDir data;
    const std::string fifo = (data / "scenario").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const AppRun run = RunScenario("starts.jsonl", data.Path(), {"--scenario", fifo});
    EXPECT_EQ(run.status, 2) << run.Dump();
    EXPECT_NE(run.errors.find(fifo + ": not a regular file"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.trace.empty());
}

}  // namespace
}  // namespace e2e
