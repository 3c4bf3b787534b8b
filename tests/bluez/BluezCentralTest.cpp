#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/bluez/CentralHarness.h"
#include "tests/bluez/WritePaths.h"

namespace blueztest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// --------------------------------------------------------------------------- The adapter

TEST(BluezAdapter, AdapterOffAtStartReportsNotEnabledAndNeverStarts) {
    CentralHarness h({"--radio-off"});
    h.Initialize();
    ASSERT_TRUE(h.PumpUntilSeen("error Bluetooth LE Not Enabled")) << Dump(h.events);
    EXPECT_FALSE(h.Saw("initialized"));
    EXPECT_FALSE(h.central->IsPowered());
}

TEST(BluezAdapter, SwitchingBluetoothOnPowersTheAdapterSoTheNextStartWorks) {
    CentralHarness h({"--radio-off"});
    h.central->PowerOn();
    ASSERT_TRUE(h.Pump([&] { return h.central->IsPowered(); })) << "Powered follows the switch";
    h.Initialize();
    EXPECT_TRUE(h.PumpUntilSeen("initialized")) << Dump(h.events);
}

TEST(BluezAdapter, SwitchedOffWhileConnectedReportsPoweredOffThenTheDrop) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
    h.bus.SetRadio(false);
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << Dump(h.events);
    const auto off = std::find(h.events.begin(), h.events.end(), "error Bluetooth LE Powered Off");
    const auto drop = std::find(h.events.begin(), h.events.end(), "disconnected " + kToy);
    ASSERT_NE(off, h.events.end()) << Dump(h.events);
    EXPECT_LT(off, drop) << "the text comes before the drop";
    h.PumpFor(0.2);
    EXPECT_EQ(h.Count("disconnected " + kToy), 1);
    EXPECT_FALSE(h.central->IsPowered());
}

TEST(BluezAdapter, ARestartAfterThePowerCameBackFindsTheToyAgain) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
    h.bus.SetRadio(false);
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy));
    h.bus.SetRadio(true);
    ASSERT_TRUE(h.Pump([&] { return h.central->IsPowered(); }));
    h.events.clear();
    EXPECT_TRUE(h.ConnectToy()) << Dump(h.events);
}

TEST(BluezAdapter, BluezGoingAwayWhileConnectedCountsAsTheRadioSwitchedOff) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
    h.bus.StopFake();
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << Dump(h.events);
    EXPECT_TRUE(h.Saw("error Bluetooth LE Powered Off")) << Dump(h.events);
    EXPECT_FALSE(h.central->IsPowered());
}

TEST(BluezAdapter, ShuttingDownLetsTheToyGoSoTheNextStartFindsItAgain) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
    h.central->DeInitialize([&] { h.events.push_back("released"); });
    ASSERT_TRUE(h.PumpUntilSeen("released"));
    h.PumpFor(0.2);
    EXPECT_FALSE(h.Saw("disconnected " + kToy)) << "a shutdown reports no drop";
    h.events.clear();
    // A connected toy does not advertise: found again, it was let go.
    EXPECT_TRUE(h.ConnectToy()) << Dump(h.events);
}

// --------------------------------------------------------------------------- Scanning

TEST(BluezScan, ReportsEachDeviceThroughBothCallbacksWithItsName) {
    CentralHarness h;
    std::string lowerCase;
    h.bus.control()
        .callMethod("AddTestDevice")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(std::string("lower_case_name"))
        .storeResultsTo(lowerCase);
    h.Initialize();
    ASSERT_TRUE(h.PumpUntilSeen("initialized"));
    h.Scan();
    ASSERT_TRUE(h.PumpUntilSeen("advertised " + kToy + " Kelvan")) << Dump(h.events);
    EXPECT_TRUE(h.PumpUntilSeen("found " + lowerCase + " kelvan")) << Dump(h.events);
    EXPECT_TRUE(h.Saw("advertised " + lowerCase + " kelvan"));
    // The advertisement carries the complete local name.
    const std::string name = "Kelvan";
    EXPECT_NE(std::search(h.lastAdvertisement.begin(), h.lastAdvertisement.end(), name.begin(),
                          name.end()) == h.lastAdvertisement.end(),
              h.lastAdvertisement.empty());
}

TEST(BluezScan, AToyThatAdvertisesItsNameOnlyAfterAWhileIsReportedWithItOnceKnown) {
    CentralHarness h;
    h.bus.control()
        .callMethod("HideToyNameFor")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(1.5);
    h.Initialize();
    ASSERT_TRUE(h.PumpUntilSeen("initialized"));
    h.Scan();
    ASSERT_TRUE(h.PumpUntilSeen("found " + kToy + " "))
        << "first without a name: " << Dump(h.events);
    EXPECT_FALSE(h.Saw("found " + kToy + " Kelvan"));
    EXPECT_TRUE(h.PumpUntilSeen("found " + kToy + " Kelvan")) << Dump(h.events);
}

TEST(BluezScan, NothingIsReportedAfterTheScanStopped) {
    CentralHarness h;
    h.Initialize();
    ASSERT_TRUE(h.PumpUntilSeen("initialized"));
    h.Scan();
    ASSERT_TRUE(h.PumpUntilSeen("found " + kToy + " Kelvan"));
    h.central->StopScan();
    h.events.clear();
    h.PumpFor(1.5);
    EXPECT_TRUE(h.events.empty()) << Dump(h.events);
}

TEST(BluezScan, AScanWithTheAdapterOffIsAnError) {
    CentralHarness h({"--radio-off"});
    h.Initialize();
    ASSERT_TRUE(h.PumpUntilSeen("error Bluetooth LE Not Enabled"));
    h.Scan();
    EXPECT_TRUE(h.PumpUntilSeen("error Scan failed: Bluetooth LE is not started"))
        << Dump(h.events);
}

// --------------------------------------------------------------------------- Connections

TEST(BluezConnection, ReportsEveryCharacteristicOnceWithItsService) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy(false)) << Dump(h.events);
    h.PumpFor(0.2);
    EXPECT_EQ(h.Count("connected " + kToy), 1);
    EXPECT_EQ(h.Count("characteristic " + kService + " " + kNotify), 1);
    EXPECT_EQ(h.Count("characteristic " + kService + " " + kWrite), 1);
}

TEST(BluezConnection, ADeviceWithTheNameButWithoutTheWriteCharacteristicCannotBeWritten) {
    CentralHarness h;
    std::string address;
    h.bus.control()
        .callMethod("AddTestDevice")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(std::string("without_write"))
        .storeResultsTo(address);
    h.Initialize();
    ASSERT_TRUE(h.PumpUntilSeen("initialized"));
    h.Scan();
    ASSERT_TRUE(h.PumpUntilSeen("found " + address + " Kelvan")) << Dump(h.events);
    h.central->StopScan();
    h.Connect(address);
    ASSERT_TRUE(h.PumpUntilSeen("characteristic " + kService + " " + kNotify)) << Dump(h.events);
    h.PumpFor(0.2);
    EXPECT_FALSE(h.Saw("characteristic " + kService + " " + kWrite));
    h.Write(address, {0x83, 0, 0, 0, 0, 0});
    EXPECT_TRUE(h.PumpUntilSeen("error Failed to write characteristic"));
    EXPECT_EQ(h.written, 0);
}

TEST(BluezConnection, TheToySwitchedOffDropsTheLinkOnce) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
    h.bus.Toy("power_off");
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << Dump(h.events);
    h.PumpFor(0.2);
    EXPECT_EQ(h.Count("disconnected " + kToy), 1);
}

TEST(BluezConnection, ADisconnectTheAppAskedForCompletesThroughItsOwnCallbackOnly) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
    h.central->DisconnectPeripheral(
        kToy, [&](const std::string& a) { h.events.push_back("closed " + a); });
    ASSERT_TRUE(h.PumpUntilSeen("closed " + kToy));
    h.PumpFor(0.2);
    EXPECT_FALSE(h.Saw("disconnected " + kToy)) << Dump(h.events);
}

TEST(BluezConnection, AToyThatIsOffIsGivenUpThroughTheDisconnectedCallback) {
    CentralHarness h;
    h.Initialize();
    ASSERT_TRUE(h.PumpUntilSeen("initialized"));
    h.Scan();
    ASSERT_TRUE(h.PumpUntilSeen("found " + kToy + " Kelvan"));
    h.central->StopScan();
    h.bus.Toy("power_off");
    h.Connect(kToy);
    EXPECT_TRUE(h.PumpUntilSeen("disconnected " + kToy, 15.0)) << Dump(h.events);
    EXPECT_FALSE(h.Saw("connected " + kToy));
}

// --------------------------------------------------------------------------- Notifications

TEST(BluezNotifications, ArriveInOrderAndWholeUnderLoad) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
    // The subscription is up once the toy's own greeting arrives.
    ASSERT_TRUE(h.Pump([&] { return !h.notifications.empty(); })) << Dump(h.events);
    h.notifications.clear();
    std::vector<Bytes> sent;
    for (int i = 0; i < 3000; ++i)
        sent.push_back({0x7E, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i),
                        static_cast<std::uint8_t>(i % 7)});
    sent.back().resize(std::size_t{20} + sent.size() % 5, 0xAB);
    h.bus.control()
        .callMethod("NotifyFromToy")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(sent);
    auto ours = [&] {
        std::vector<Bytes> mine;
        for (const auto& n : h.notifications)
            if (!n.empty() && n[0] == 0x7E) mine.push_back(n);
        return mine;
    };
    ASSERT_TRUE(h.Pump([&] { return ours().size() >= sent.size(); })) << ours().size();
    EXPECT_EQ(ours(), sent);
}

TEST(BluezNotifications, StopAfterUnsubscribing) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
    ASSERT_TRUE(h.Pump([&] { return !h.notifications.empty(); }));
    h.central->UnSubscribeCharacteristic(kToy, kService, kNotify);
    h.notifications.clear();
    h.bus.control()
        .callMethod("NotifyFromToy")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(std::vector<Bytes>{{0x7E, 1}});
    h.bus.Toy("knock_over");
    h.PumpFor(0.5);
    EXPECT_TRUE(h.notifications.empty());
}

TEST(BluezNotifications, ADisconnectWhileSubscribingDropsTheLinkOnceAndDeliversNothing) {
    CentralHarness h;
    h.bus.control()
        .callMethod("DelayStartNotify")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(0.5);
    ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
    h.bus.Toy("power_off");
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << Dump(h.events);
    EXPECT_TRUE(h.PumpUntilSeen("error Failed to set characteristic notification"))
        << Dump(h.events);
    h.PumpFor(0.3);
    EXPECT_EQ(h.Count("disconnected " + kToy), 1);
    EXPECT_TRUE(h.notifications.empty());
}

// --------------------------------------------------------------------------- Writes

class BluezWrites : public ::testing::TestWithParam<WritePath> {
  protected:
    void SetUp() override {
        OfferWritePath(h.bus, GetParam());
        ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
        h.bus.TakeReceived();
    }
    CentralHarness h;
};

TEST_P(BluezWrites, ArriveOnceEachInOrderAndComplete) {
    std::vector<Bytes> sent;
    for (int i = 0; i < 200; ++i) {
        sent.push_back(Numbered(i));
        h.Write(kToy, sent.back());
    }
    ASSERT_TRUE(h.Pump([&] { return h.written == 200; })) << h.written << "\n" << Dump(h.events);
    std::vector<Bytes> arrived;
    int viaSocket = 0;
    ASSERT_TRUE(h.Pump([&] {
        for (auto& r : h.bus.TakeReceived()) {
            arrived.push_back(r.bytes);
            viaSocket += r.viaSocket ? 1 : 0;
        }
        return arrived.size() >= sent.size();
    }));
    EXPECT_EQ(viaSocket, GetParam().acquireOffered ? 200 : 0) << "the path the writes took";
    EXPECT_EQ(arrived, sent);
    EXPECT_FALSE(h.Saw("error Failed to write characteristic"));
}

TEST_P(BluezWrites, AFailingWriteIsReportedAndNotCompleted) {
    h.bus.control()
        .callMethod("FailWrites")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(true);
    h.Write(kToy, Numbered(1));
    ASSERT_TRUE(h.PumpUntilSeen("error Failed to write characteristic")) << Dump(h.events);
    h.PumpFor(0.1);
    EXPECT_EQ(h.written, 0);
}

TEST_P(BluezWrites, WritesWorkAgainOnceTheFailureIsOver) {
    h.bus.control()
        .callMethod("FailWrites")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(true);
    h.Write(kToy, Numbered(1));
    ASSERT_TRUE(h.PumpUntilSeen("error Failed to write characteristic"));
    h.bus.control()
        .callMethod("FailWrites")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(false);
    h.bus.TakeReceived();
    h.Write(kToy, Numbered(2));
    ASSERT_TRUE(h.Pump([&] { return h.written == 1; })) << Dump(h.events);
    const auto arrived = h.bus.TakeReceived();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].bytes, Numbered(2));
}

TEST_P(BluezWrites, WritesGoOutAgainAfterAReconnect) {
    h.central->DisconnectPeripheral(kToy,
                                    [&](const std::string&) { h.events.push_back("closed"); });
    ASSERT_TRUE(h.PumpUntilSeen("closed"));
    h.Connect(kToy);
    ASSERT_TRUE(h.Pump([&] { return h.Count("characteristic " + kService + " " + kWrite) == 2; }))
        << Dump(h.events);
    h.bus.TakeReceived();
    h.Write(kToy, Numbered(7));
    ASSERT_TRUE(h.Pump([&] { return h.written == 1; })) << Dump(h.events);
    const auto arrived = h.bus.TakeReceived();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].bytes, Numbered(7));
    EXPECT_EQ(arrived[0].viaSocket, GetParam().acquireOffered) << "acquired again";
}

TEST_P(BluezWrites, AWriteWithoutALinkFails) {
    h.central->DisconnectPeripheral(kToy, nullptr);
    h.Write(kToy, Numbered(3));
    EXPECT_TRUE(h.PumpUntilSeen("error Failed to write characteristic")) << Dump(h.events);
    EXPECT_TRUE(h.bus.TakeReceived().empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, BluezWrites, BothWritePaths(), WritePathName);

}  // namespace
}  // namespace blueztest
