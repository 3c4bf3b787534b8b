#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AppRun.h"

namespace e2e {
namespace {

const Where kStop{"tx", "83 00 00 00 00 00"};
// A high-level sequence the app asks the toy to play.
const Where kSequence = Where::StartsWith("tx", "17 01 ");
constexpr double kFrame = 1.0 / 60;

// The index of the first line at or after `from` that holds a driving command.
std::size_t NextDrivingCommand(const AppRun& run, std::size_t from) {
    return run.trace.IndexOf(Where::StartsWith("tx", "83 "), from);
}

double TimeAt(const AppRun& run, std::size_t line) {
    return run.trace.TimeAt(line);
}

TEST(DriveScenarios, AFirstVisitWaitsForTheInstructionsThenDrivesInBothSpeedRanges) {
    DataDir data;
    const AppRun run = RunScenario("drive-first-visit.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder({{"scene", "BuddyControlScene"},
                                      {"shown", "instructions"},
                                      {"hidden", "instructions"},
                                      {"tx", "83 3C 00 00 00 21"},
                                      {"clip", "SFX_TurboOn"},
                                      {"tx", "83 64 00 00 00 21"},
                                      {"tx", "83 B0 00 00 00 00"},
                                      {"tx", "83 C4 00 00 00 00"},
                                      {"clip", "SFX_Back"},
                                      {"scene", "MainMenuScene"}}))
        << run.Dump();

    // The stick was held while the instructions showed: nothing was sent.
    const std::size_t entered = run.trace.IndexOf({"scene", "BuddyControlScene"});
    const std::size_t closed = run.trace.IndexOf({"hidden", "instructions"}, entered);
    ASSERT_NE(closed, Trace::npos);
    EXPECT_GT(NextDrivingCommand(run, entered), closed) << run.Dump();
    // Driving starts 0.875 s after closing, with the first sample of the idle stick.
    const std::size_t first = NextDrivingCommand(run, closed);
    ASSERT_NE(first, Trace::npos);
    EXPECT_NEAR(TimeAt(run, first) - TimeAt(run, closed), 0.875 + 0.05, 2 * kFrame) << run.Dump();

    // Held still for 2 s: one command, nothing new until the release.
    EXPECT_EQ(run.trace.Count({"tx", "83 3C 00 00 00 21"}), 1);
    const std::size_t held = run.trace.IndexOf({"tx", "83 3C 00 00 00 21"});
    const std::size_t next = NextDrivingCommand(run, held + 1);
    EXPECT_TRUE(run.trace.Holds(next, kStop)) << "the release stops the toy";
    EXPECT_GE(TimeAt(run, next) - TimeAt(run, held), 2.0);
    // The stop queue is refreshed on the release and every 0.75 s.
    EXPECT_TRUE(run.trace.HasInOrder({{"tx", "83 3C 00 00 00 21"},
                                      kStop,
                                      {"tx", "18 27"},
                                      {"tx", "12"},
                                      {"tx", "11 00 8C E8 13 00 DC"}}));

    // The toy rolls while driven and is at rest within 1 s of the stop, forwards and in
    // turbo reverse.
    for (const Where& drive :
         {Where("tx", "83 3C 00 00 00 21"), Where("tx", "83 C4 00 00 00 00")}) {
        const std::size_t driven = run.trace.IndexOf(drive);
        ASSERT_NE(driven, Trace::npos) << drive;
        const std::size_t stop = run.trace.IndexOf(kStop, driven);
        ASSERT_NE(stop, Trace::npos) << drive;
        const std::size_t rolling = run.trace.IndexOf({"toy", "moving"}, driven);
        ASSERT_NE(rolling, Trace::npos) << drive << run.Dump();
        EXPECT_LT(rolling, stop) << drive << ": it rolls while driven";
        const std::size_t rest = run.trace.IndexOf({"toy", "still"}, stop);
        ASSERT_NE(rest, Trace::npos) << drive << run.Dump();
        EXPECT_LE(TimeAt(run, rest) - TimeAt(run, stop), 1.0) << drive;
    }

    // Back: a final stop at once, the main menu 0.875 s later, and no driving after.
    const std::size_t back = run.trace.IndexOf({"clip", "SFX_Back"});
    const std::size_t loading = run.trace.IndexOf({"scene", "LoadingScene"}, back);
    ASSERT_NE(loading, Trace::npos);
    EXPECT_NEAR(TimeAt(run, loading) - TimeAt(run, back), 0.875, 2 * kFrame);
    bool finalStop = false;
    for (std::size_t i = back > 3 ? back - 3 : 0; i < back + 3 && i < run.trace.size(); ++i)
        finalStop = finalStop || (run.trace.Holds(i, kStop) &&
                                  std::abs(TimeAt(run, i) - TimeAt(run, back)) < 1e-6);
    EXPECT_TRUE(finalStop) << run.Dump();
    const std::size_t menu = run.trace.IndexOf({"scene", "MainMenuScene"}, back);
    EXPECT_GT(NextDrivingCommand(run, back + 1), menu) << run.Dump();
}

TEST(DriveScenarios, ALaterVisitDrivesAtOnceAndPlaysFullSoundOnlyAndLostExpressions) {
    DataDir data;
    ASSERT_EQ(RunScenario("drive-first-visit.jsonl", data.Path()).status, 0);
    const AppRun run = RunScenario("drive-later-visit.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.trace.Count({"shown", "instructions"}), 0) << "only on the first visit";

    const std::size_t entered = run.trace.IndexOf({"scene", "BuddyControlScene"});
    const std::size_t first = NextDrivingCommand(run, entered);
    ASSERT_NE(first, Trace::npos);
    EXPECT_NEAR(TimeAt(run, first) - TimeAt(run, entered), 0.875 + 0.05, 3 * kFrame);

    // Happy: the sequence 0.1 s after the press, the line after the toy's end report, and the
    // buttons back 1 s after that (the next press waits 0.5 s more).
    const std::size_t happy =
        run.trace.IndexOf({"attributes/Expression", "BuddyControl_Seq_Happy"});
    ASSERT_NE(happy, Trace::npos) << run.Dump();
    const std::size_t happyTx = run.trace.IndexOf(kSequence, happy);
    ASSERT_NE(happyTx, Trace::npos) << run.Dump();
    EXPECT_NEAR(TimeAt(run, happyTx) - TimeAt(run, happy), 0.1, kFrame + 1e-6);
    const std::string happyId = run.trace[happyTx]["tx"].get<std::string>().substr(0, 11);
    const std::size_t happyEnd = run.trace.IndexOf({"rx", happyId}, happyTx);
    ASSERT_NE(happyEnd, Trace::npos) << run.Dump();
    const std::size_t happyLine = run.trace.IndexOf({"clip", "Ch3_Final_DxVox_BX_Happy"}, happyTx);
    EXPECT_NEAR(TimeAt(run, happyLine), TimeAt(run, happyEnd), kFrame + 1e-6);
    const std::size_t laugh =
        run.trace.IndexOf({"attributes/Expression", "BuddyControl_Seq_Laugh"}, happyEnd);
    ASSERT_NE(laugh, Trace::npos);
    EXPECT_NEAR(TimeAt(run, laugh) - TimeAt(run, happyEnd), 1.0 + 0.5, 3 * kFrame)
        << "unlocked 1 s after the end";

    // Laugh: the same sequence twice; the first Laugh says nothing (every third does).
    const std::size_t laughTx = run.trace.IndexOf(kSequence, laugh);
    ASSERT_NE(laughTx, Trace::npos) << run.Dump();
    const Where laughPacket{"tx", run.trace[laughTx]["tx"].get<std::string>()};
    const std::size_t dance = run.trace.IndexOf({"clip", "SFX_AnimationGo"}, laughTx);
    ASSERT_NE(dance, Trace::npos);
    int laughs = 0;
    for (std::size_t i = laugh; i < dance; ++i) {
        laughs += run.trace.Holds(i, laughPacket) ? 1 : 0;
        EXPECT_FALSE(run.trace.Holds(i, {"channel", "VO"})) << run.trace.Text(i);
    }
    EXPECT_EQ(laughs, 2) << run.Dump();

    // Dance while the stick is held: only its sound, no analytics, no sequence.
    const std::size_t audioOnly = run.trace.IndexOf(Where::StartsWith("tx", "10 "), dance);
    ASSERT_NE(audioOnly, Trace::npos);
    EXPECT_NEAR(TimeAt(run, audioOnly), TimeAt(run, dance), 1e-6);
    // The tap is another finger: the stick, held still, sends nothing new until it moves 0.5 s on.
    const std::size_t afterTap = NextDrivingCommand(run, dance);
    ASSERT_NE(afterTap, Trace::npos);
    EXPECT_GT(TimeAt(run, afterTap) - TimeAt(run, dance), 0.45) << run.trace.Text(afterTap);
    const std::size_t alarmed =
        run.trace.IndexOf({"attributes/Expression", "BuddyControl_Seq_Alarmed"}, dance);
    ASSERT_NE(alarmed, Trace::npos);
    for (std::size_t i = dance; i < alarmed; ++i) {
        EXPECT_FALSE(run.trace.Holds(i, kSequence)) << run.trace.Text(i);
        EXPECT_FALSE(run.trace.Holds(i, Where::Has("analytics"))) << run.trace.Text(i);
    }

    // Alarmed with every report lost: its timeout ends it, voice line included.
    const std::size_t what =
        run.trace.IndexOf({"clip", "Ch3_Final_DxVox_BX_What_what_what_what_is_that"}, alarmed);
    ASSERT_NE(what, Trace::npos) << run.Dump();
    EXPECT_GT(TimeAt(run, what) - TimeAt(run, alarmed), 2.0);
    for (std::size_t i = alarmed; i < what; ++i)
        EXPECT_FALSE(run.trace.Holds(i, Where::Has("rx"))) << "nothing came back";

    // The toy lost while driving: the popup and the main menu.
    EXPECT_TRUE(run.trace.HasInOrder(
        {{"shown", "toyDisconnectedPopup"}, {"scene", "LoadingScene"}, {"scene", "MainMenuScene"}}))
        << run.Dump();
}

}  // namespace
}  // namespace e2e
