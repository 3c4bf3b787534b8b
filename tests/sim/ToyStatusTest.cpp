/*
 * Plays the app's side of a connection to a simulated toy and checks the status messages that come
 * back. A test queues packets with Send, runs some frames so that the toy handles them in order,
 * and then reads what the harness collected. The control() calls act on the toy directly, and
 * their notifications are there at once, so Collect without a frame is enough after them. Several
 * tests clear the received list first, so that the whole exchange can be compared in order.
 */
#include <gtest/gtest.h>

#include <string>

#include "sim/ToyMessagesOut.h"
#include "tests/sim/ToyFolder.h"
#include "tests/sim/ToyHarness.h"

namespace {

using namespace simtest;

// Every test gets its own harness, already connected and with the greeting's messages dropped, so
// received starts out empty.
class ToyStatus : public ::testing::Test {
  protected:
    void SetUp() override { toy.Connect(); }

    ToyHarness toy;
};

TEST_F(ToyStatus, ButtonStateCarriesTheDockBitOnRequestAndOnChange) {
    toy.Send({3});
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::INDICATE_BUTTON_STATE), (Bytes{3, 0x00, 0x00}));
    // Docking sends the button state unasked, and bit 0x02 of the low byte marks the dock.
    toy.control().Dock();
    toy.Collect();
    EXPECT_EQ(toy.Last(Op::INDICATE_BUTTON_STATE), (Bytes{3, 0x02, 0x00}));
    toy.Send({3});
    toy.Run(0.1);
    // Three messages: the first answer, the one sent on docking, and the second answer. A request
    // is answered even when nothing has changed since the last report.
    EXPECT_EQ(toy.Messages(Op::INDICATE_BUTTON_STATE).size(), 3u);
    EXPECT_EQ(toy.Last(Op::INDICATE_BUTTON_STATE), (Bytes{3, 0x02, 0x00}));
    toy.control().Undock();
    toy.Collect();
    EXPECT_EQ(toy.Last(Op::INDICATE_BUTTON_STATE), (Bytes{3, 0x00, 0x00}));
}

TEST_F(ToyStatus, BatteryIsReportedInWholePercentOnRequest) {
    // The fraction is cut off, not rounded: 57.9 is reported as 57.
    toy.control().SetBatteryLevel(57.9);
    toy.Send({34});
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::INDICATE_BATTERY_LEVEL), (Bytes{34, 57}));
}

TEST(ToyBattery, DrivingDrainsMoreThanStandingAndTheDockCharges) {
    // Starts a fresh toy at 50 percent, applies the scenario and returns the exact level after ten
    // rounds of two seconds. The scenario runs after the level is set, so all three start equal.
    auto after20s = [](auto setUp) {
        ToyHarness toy;
        toy.Connect();
        toy.control().SetBatteryLevel(50.0);
        setUp(toy);
        for (int i = 0; i < 10; ++i) {
            toy.Send({80, 141});
            toy.Run(2.0);
        }
        return toy.world.firmware().battery().exactPercent();
    };
    const double standing = after20s([](ToyHarness&) {});
    const double driving = after20s([](ToyHarness& toy) {
        toy.control().PlaceToy({{2.0, 1.5}, 0.0});
        toy.Send({131, 0, 0, 0, 0, 100});  // full effort, spinning on the spot
    });
    const double docked = after20s([](ToyHarness& toy) { toy.control().Dock(); });
    EXPECT_LT(standing, 50.0);
    // Asking for a full point of difference keeps a tiny numerical deviation from passing as the
    // cost of driving.
    EXPECT_LT(driving, standing - 1.0);
    EXPECT_GT(docked, 55.0);
}

TEST_F(ToyStatus, AnEmptyBatterySwitchesTheToyOff) {
    // A hundredth of a percent is little enough for one second of full effort to use up.
    toy.control().SetBatteryLevel(0.01);
    toy.Send({80, 141});
    toy.Send({131, 0, 0, 0, 0, 100});
    toy.Run(1.0);
    EXPECT_FALSE(toy.world.firmware().poweredOn());
    EXPECT_FALSE(toy.world.toyLinkUp());
}

TEST_F(ToyStatus, SqueakLevelIsSetDecrementedAndReported) {
    // Opcode 11 sets the level, 10 takes one off and 13 asks for it. The nine packets are handled
    // in the order sent, so the four answers trace the steps: set 4, down to 3, 0 stays 0 when
    // lowered, and 9 becomes 5.
    toy.Send({11, 4});
    toy.Send({13});
    toy.Send({10});
    toy.Send({13});
    toy.Send({11, 0});
    toy.Send({10});
    toy.Send({13});
    toy.Send({11, 9});
    toy.Send({13});
    toy.Run(0.1);
    std::vector<Bytes> levels;
    for (const auto& m : toy.Messages(Op::INDICATE_SQUEAK_LEVEL))
        levels.push_back(m.bytes);
    // Zero stays zero; a level past the highest is taken as the highest.
    EXPECT_EQ(levels, (std::vector<Bytes>{{13, 4}, {13, 3}, {13, 0}, {13, 5}}));
}

TEST(ToySqueakMemory, TheSqueakLevelIsStillThereInTheNextRun) {
    // Declared before both harnesses and so destroyed after them, which keeps the files there
    // while either world uses them.
    ToyFolder folder;
    sim::WorldSettings settings;
    settings.toyFolder = folder.path();
    {
        // The inner scope ends the first world before the second starts, so the level can only
        // come back through the folder.
        ToyHarness first(settings);
        first.Connect();
        first.Send({11, 1});
        first.Run(0.1);
    }
    ToyHarness second(settings);
    second.Connect();
    second.Send({13});
    second.Run(0.1);
    EXPECT_EQ(second.Last(Op::INDICATE_SQUEAK_LEVEL), (Bytes{13, 1}));
}

TEST_F(ToyStatus, GuardModeStartsOnlyInTheDock) {
    // Away from the dock the request is not met with silence: the toy reports mode 3 as stopped.
    toy.Send({9, 1});
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::SPECIAL_MODE_REPORTING), (Bytes{8, 3, 0}));
    EXPECT_FALSE(toy.world.firmware().modes().guarding());
    toy.control().Dock();
    toy.Send({9, 1});
    toy.Send({8, 3});
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::SPECIAL_MODE_REPORTING), (Bytes{8, 3, 1}));
    toy.Send({9, 0});
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::SPECIAL_MODE_REPORTING), (Bytes{8, 3, 0}));
}

TEST_F(ToyStatus, AnIntruderSoundsTheAlarmForFiveSecondsWithHighAlert) {
    toy.control().Dock();
    toy.Send({9, 1});
    toy.Run(0.1);
    // Drops the reports caused by docking and by starting guard mode, so that the list below
    // begins with the alarm.
    toy.received.clear();
    const double start = toy.world.now();
    toy.control().TriggerIntruder();
    // The second trigger falls at 4.9 seconds and the run ends at 5.1. If that trigger restarted
    // the alarm, its end would not yet be in the list.
    toy.Run(4.9);
    toy.control().TriggerIntruder();  // already sounding: no second alarm
    toy.Run(0.2);
    std::vector<Bytes> messages;
    for (const auto& m : toy.received)
        messages.push_back(m.bytes);
    EXPECT_EQ(messages, (std::vector<Bytes>{{36, 1}, {8, 2, 1}, {36, 0}, {8, 2, 0}}));
    // Entry 2 is {36, 0}, the end of the alarm.
    EXPECT_NEAR(toy.received[2].time - start, 5.0, 1e-9);
}

TEST_F(ToyStatus, LeavingTheDockEndsGuardModeAndItsAlarm) {
    toy.control().Dock();
    toy.Send({9, 1});
    toy.Run(0.1);
    toy.control().TriggerIntruder();
    toy.Collect();
    toy.received.clear();
    toy.control().Undock();
    toy.Collect();
    std::vector<Bytes> messages;
    for (const auto& m : toy.received)
        messages.push_back(m.bytes);
    // The order matters: the button state comes first, then the alarm stops, then mode 2 ends and
    // last guard mode itself, mode 3.
    EXPECT_EQ(messages, (std::vector<Bytes>{{3, 0, 0}, {36, 0}, {8, 2, 0}, {8, 3, 0}}));
}

TEST_F(ToyStatus, AnIntruderAwayFromGuardModeChangesNothing) {
    toy.control().TriggerIntruder();
    toy.Send({8, 2});
    // Six seconds outlast a full alarm, so both its start and its end would have been collected.
    toy.Run(6.0);
    EXPECT_TRUE(toy.Messages(Op::INDICATE_GUARD_MODE_ALARM_SOUNDING).empty());
    EXPECT_EQ(toy.Last(Op::SPECIAL_MODE_REPORTING), (Bytes{8, 2, 0}));
}

TEST_F(ToyStatus, VolumeFirmwareVersionAndPidAreAnswered) {
    // Volume and PID values are each asked for before and after they are set, which shows the
    // default first and then the new value.
    toy.Send({32});
    toy.Send({33, 7});
    toy.Send({32});
    toy.Send({35});
    toy.Send({145, 2});
    toy.Send({144, 2, 0x03, 0x02, 0x01, 0x00, 0, 0, 0, 0, 0x0A, 0, 0, 0});
    toy.Send({145, 2});
    toy.Run(0.1);
    const auto volumes = toy.Messages(Op::INDICATE_TOY_VOLUME);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].bytes, (Bytes{32, sim::Firmware::kDefaultVolume}));
    EXPECT_EQ(volumes[1].bytes, (Bytes{32, 7}));
    EXPECT_EQ(toy.Last(Op::INDICATE_FIRMWARE_VERSION),
              (Bytes{35, sim::Firmware::kFirmwareVersion}));
    const auto pids = toy.Messages(Op::INDICATE_PID_PARAMETERS);
    ASSERT_EQ(pids.size(), 2u);
    const sim::PidGains d = sim::Firmware::kDefaultPid;
    EXPECT_EQ(pids[0].bytes, sim::out::PidParameters(2, d.p, d.i, d.d));
    // The values come back just as they were sent, under opcode 145 instead of 144.
    EXPECT_EQ(pids[1].bytes, (Bytes{145, 2, 0x03, 0x02, 0x01, 0x00, 0, 0, 0, 0, 0x0A, 0, 0, 0}));
}

TEST_F(ToyStatus, LedsKeepWhatTheAppSetAndIgnoreLedsTheToyLacks) {
    // The log is caught only while this object lives, so it must exist before the packets are
    // handled.
    LogLines log;
    // Three triples: LED 0 at 255 with fade 0, LED 1 at 128 with fade 10, and LED 200, which the
    // toy lacks. The bad index costs only its own triple.
    toy.Send({21, 0, 255, 0, 1, 128, 10, 200, 9, 9});
    toy.Run(0.1);
    const auto& leds = toy.world.firmware().leds();
    EXPECT_EQ(leds[0].intensity, 255);
    EXPECT_EQ(leds[1].intensity, 128);
    EXPECT_EQ(leds[1].fade, 10);
    EXPECT_TRUE(log.Contains("has no LED 200"));
}

TEST_F(ToyStatus, PowerDownSwitchesTheToyOffAndDropsTheLink) {
    toy.Send({80, 141});
    toy.Send({80, 145});
    // Queued behind the power-down signal 145, this request reaches a toy that is already off and
    // gets no answer.
    toy.Send({34});
    toy.Run(0.1);
    EXPECT_FALSE(toy.world.firmware().poweredOn());
    EXPECT_FALSE(toy.world.toyLinkUp());
    EXPECT_TRUE(toy.Messages(Op::INDICATE_BATTERY_LEVEL).empty());
    EXPECT_FALSE(toy.world.IsAdvertising(toy.world.radio().toy()));
    // A toy that is off neither advertises nor accepts a connection until PowerOn.
    EXPECT_FALSE(toy.world.ConnectToy());
    toy.control().PowerOn();
    EXPECT_TRUE(toy.world.IsAdvertising(toy.world.radio().toy()));
}

TEST_F(ToyStatus, FactoryResetForgetsPhonesAndTheSqueak) {
    toy.control().PressPairingButton();
    toy.Send({4, 1, 1, 2, 3, 4, 5, 6});
    toy.Send({11, 5});
    toy.Send({69});
    // The same phone was accepted with request 1 before the reset. Status 0 now shows that the toy
    // no longer knows it.
    toy.Send({4, 0, 1, 2, 3, 4, 5, 6});
    toy.Send({13});
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::AUTHENTICATION_STATUS), (Bytes{4, 0}));
    EXPECT_EQ(toy.Last(Op::INDICATE_SQUEAK_LEVEL), (Bytes{13, sim::ToyStore::kFreshSqueakLevel}));
}

TEST_F(ToyStatus, UnmodelledCommandsAreLoggedAndIgnored) {
    LogLines log;
    toy.Send({130, 20});
    toy.Send({147});
    // A well-formed packet for a mode that does not exist; it is turned down when acted on, not
    // when read.
    toy.Send({8, 9});
    toy.Run(0.1);
    EXPECT_TRUE(toy.received.empty());
    EXPECT_TRUE(log.Contains("does not drive by distance"));
    EXPECT_TRUE(log.Contains("does not act on opcode 147"));
    EXPECT_TRUE(log.Contains("no special mode 9"));
}

TEST_F(ToyStatus, UnknownAndShortPacketsAreLoggedAndIgnored) {
    LogLines log;
    toy.Send({12, 1});
    toy.Send({23, 1, 36});
    toy.Send(Bytes{});
    // Ten seconds leave time for a late reply to show up as well.
    toy.Run(10.0);
    EXPECT_TRUE(toy.received.empty());
    EXPECT_TRUE(log.Contains("ignored the packet 0C 01: unknown opcode 12"));
    EXPECT_TRUE(log.Contains("ignored the packet 17 01 24: too short"));
    EXPECT_TRUE(log.Contains("empty packet"));
}

TEST(ToyBootLog, TheBootLogGoesOutOnceWhenNotificationsAreSwitchedOn) {
    ToyHarness toy;
    toy.world.ConnectToy();
    toy.Collect();
    EXPECT_TRUE(toy.received.empty());
    toy.world.SetToyNotifications(true);
    // Switching off and on again within one connection must not send the text a second time.
    toy.world.SetToyNotifications(false);
    toy.world.SetToyNotifications(true);
    toy.Collect();
    std::string text;
    const auto chunks = toy.Messages(Op::LOG_STRING);
    ASSERT_FALSE(chunks.empty());
    for (const auto& c : chunks)
        text.append(c.bytes.begin() + 1, c.bytes.end());
    ASSERT_EQ(text.back(), '\0');
    // The first zero is also the last byte, so exactly one text was sent.
    EXPECT_EQ(text.find('\0'), text.size() - 1);
    EXPECT_NE(text.find("firmware 23"), std::string::npos);

    toy.world.DisconnectToy();
    toy.received.clear();
    toy.world.ConnectToy();
    toy.world.SetToyNotifications(true);
    toy.Collect();
    // A new connection gets the boot log again, in the same number of chunks.
    EXPECT_EQ(toy.Messages(Op::LOG_STRING).size(), chunks.size());
}

}  // namespace
