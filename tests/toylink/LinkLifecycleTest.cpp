#include <gtest/gtest.h>

#include "LinkFixture.h"

namespace toylinktest {
namespace {

using kelvan::BLEManager;

const Packet kKeepAlive{80, 141};
const Packet kBattery{34};

TEST_F(LinkFixture, ConnectsThroughEveryStepWithItsCallbacksInOrder) {
    link->StartBLE();
    link->StartScanningForToy();
    EXPECT_EQ(central->scans, 1);
    central->ReportToy("C0:FF:EE:00:00:01", "Kelvan");
    EXPECT_EQ(central->stopScans, 1);
    EXPECT_EQ(central->connects, (std::vector<std::string>{"C0:FF:EE:00:00:01"}));
    EXPECT_EQ(link->GetMACID(), "C0:FF:EE:00:00:01");
    central->DiscoverToy();
    const double discovered = engine.time().timeAsDouble;
    engine.StepFrames(29);
    EXPECT_TRUE(central->subscribeTimes.empty());
    EXPECT_FALSE(link->IsConnectedToToy());
    engine.StepFrames(1);
    ASSERT_EQ(central->subscribeTimes.size(), 1u);
    EXPECT_NEAR(central->subscribeTimes[0] - discovered, 0.5, 1e-6);
    EXPECT_TRUE(link->IsConnectedToToy());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"started", "ok", "found", "complete", "status:up"}));
    EXPECT_EQ(link->BLEIsOn(), kelvan::BLE_HW_STATE::BLE_HW_ON);
}

TEST_F(LinkFixture, OnlyTheExactNameMatchesInEitherScanCallback) {
    link->StartBLE();
    link->StartScanningForToy();
    for (const char* name : {"kelvan", "Kelvan2", "KELVAN", " Kelvan", ""}) {
        central->ReportToy("00:00:00:00:00:02", name);
        central->ReportAdvertisement("00:00:00:00:00:02", name);
    }
    EXPECT_TRUE(central->connects.empty());
    central->ReportAdvertisement("00:00:00:00:00:03", "Kelvan");
    EXPECT_EQ(central->connects, (std::vector<std::string>{"00:00:00:00:00:03"}));
    EXPECT_TRUE(DeviceLogHas("CONNECTION Device found in complex mode Kelvan"));
}

TEST_F(LinkFixture, TwoReportsOfTheToyStartDiscoveryOnce) {
    link->StartBLE();
    link->StartScanningForToy();
    central->ReportToy("C0:FF:EE:00:00:01", "Kelvan");
    central->ReportAdvertisement("C0:FF:EE:00:00:01", "Kelvan");
    central->ReportToy("C0:FF:EE:00:00:09", "Kelvan");
    EXPECT_EQ(central->connects.size(), 1u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "found"), 1);
}

TEST_F(LinkFixture, AToyWithoutTheWriteCharacteristicNeverComesUp) {
    link->StartBLE();
    link->StartScanningForToy();
    central->ReportToy("C0:FF:EE:00:00:01", "Kelvan");
    central->Discover("27ad1435-25be-42b5-814f-655e38eda5c4",
                      "27ad1382-25be-42b5-814f-655e38eda5c4");
    engine.StepSeconds(5);
    EXPECT_TRUE(central->subscribeTimes.empty());
    EXPECT_FALSE(link->IsConnectedToToy());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete"), 0);
}

TEST_F(LinkFixture, CharacteristicsUnderAnotherServiceDoNotCount) {
    link->StartBLE();
    link->StartScanningForToy();
    central->ReportToy("C0:FF:EE:00:00:01", "Kelvan");
    central->DiscoverToy("0000180f-0000-1000-8000-00805f9b34fb");
    engine.StepSeconds(2);
    EXPECT_FALSE(link->IsConnectedToToy());
    EXPECT_NE(std::find(central->logs.begin(), central->logs.end(),
                        "Non matching service ID characteristic found for service "
                        "0000180f-0000-1000-8000-00805f9b34fb"),
              central->logs.end());
    // The short form of the right service counts.
    central->DiscoverToy("1435");
    engine.StepSeconds(0.5);
    EXPECT_TRUE(link->IsConnectedToToy());
}

TEST_F(LinkFixture, KeepAlivesEveryTwoSecondsAndBatteryRequestsEvery713) {
    Connect();
    engine.StepSeconds(20);
    const auto keepAlives = central->WriteTimesOf(kKeepAlive);
    const auto battery = central->WriteTimesOf(kBattery);
    ASSERT_GE(keepAlives.size(), 9u);
    ASSERT_GE(battery.size(), 2u);
    // The timers count down in frame steps, so a period may end up to one frame late.
    const double frame = 1.0 / 60 + 1e-6;
    for (std::size_t i = 1; i < keepAlives.size(); ++i)
        EXPECT_NEAR(keepAlives[i] - keepAlives[i - 1], 2.0, frame);
    for (std::size_t i = 1; i < battery.size(); ++i)
        EXPECT_NEAR(battery[i] - battery[i - 1], 7.13, frame);
}

TEST_F(LinkFixture, NothingIsSentWhileTheLinkIsDown) {
    engine.StepSeconds(10);
    EXPECT_TRUE(central->writes.empty());
    EXPECT_FALSE(link->SendData2Toy(Packet{1, 2}));
    link->PlaySequence(1, 194);
    link->SetRCDrivingSpeedAndDirection(-60, 25);
    link->SendString2Toy("04-01");
    EXPECT_TRUE(central->writes.empty());
}

TEST_F(LinkFixture, CommandsGoOutAsOnePacketEachAndAreLogged) {
    Connect();
    link->PlaySequence(1, 194);
    link->SetRCDrivingSpeedAndDirection(-60, 25);
    link->SendString2Toy("0x04-01", kelvan::BLECodes::BLE_DESTINATION::NORDIC);
    link->SendAuthenticationRequest(1);
    EXPECT_EQ(central->WrittenPackets(),
              (std::vector<Packet>{{23, 1, 0xC2, 0},
                                   {131, 0xC4, 0, 0, 0, 25},
                                   {4, 1, 0x5f, 0x3c, 0x2a, 0x9e, 0x71, 0xb4}}));
    EXPECT_TRUE(LinkLogHas("Tx: 17 01 C2 00 \n"));
    EXPECT_NE(std::find(central->logs.begin(), central->logs.end(), "Write Succeeded"),
              central->logs.end());
    link->EnableLog = false;
    link->SendKeepalive();
    EXPECT_FALSE(LinkLogHas("Tx: 50 8D"));
}

TEST_F(LinkFixture, ASecondPowerDownBeforeTheNextScanSendsNothing) {
    Connect();
    link->PowerDownToy();
    link->PowerDownToy();
    EXPECT_EQ(central->WrittenPackets(), (std::vector<Packet>{{80, 141}, {80, 145}}));
    link->StartScanningForToy();  // connected: refused, so the power-down stays under way
    link->PowerDownToy();
    EXPECT_EQ(central->writes.size(), 2u);
}

TEST_F(LinkFixture, ALostToyIsReportedAndTheLinkStartsAgainThreeSecondsLater) {
    Connect();
    const int initializes = central->initializeCalls;
    central->Drop();
    EXPECT_EQ(journal, (std::vector<std::string>{"toyDisconnected", "status:down"}));
    EXPECT_FALSE(link->IsConnectedToToy());
    EXPECT_EQ(central->unsubscribes, 1);
    EXPECT_EQ(central->disconnects, 1);
    EXPECT_EQ(central->deinitializeCalls, 1);
    EXPECT_TRUE(link->canScanForToy);
    EXPECT_TRUE(LinkLogHas("CONNECTION ConnectionDisconnectedScanAgain "));
    engine.StepFrames(179);
    EXPECT_EQ(journal.size(), 2u);
    engine.StepFrames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"toyDisconnected", "status:down", "started", "ok"}));
    EXPECT_EQ(central->initializeCalls, initializes + 1);
    EXPECT_TRUE(DeviceLogHas("CONNECTION BLEManager DelayStartBLE starting BLE"));
}

TEST_F(LinkFixture, ALossDuringTheSubscriptionDelayDoesNotBringTheLinkUp) {
    link->StartBLE();
    link->StartScanningForToy();
    central->ReportToy("C0:FF:EE:00:00:01", "Kelvan");
    central->DiscoverToy();
    engine.StepSeconds(0.2);
    central->Drop();
    engine.StepSeconds(1);
    EXPECT_FALSE(link->IsConnectedToToy());
    EXPECT_TRUE(central->subscribeTimes.empty());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "toyDisconnected"), 0);
}

TEST_F(LinkFixture, RegainingFocusWhileConnectedPingsTwiceOneSecondApartAndStays) {
    Connect();
    link->keepaliveTimer = 100;  // keep the keep-alives out of the picture
    link->batteryLevelTimer = 100;
    engine.SetFocus(false);
    engine.SetFocus(true);
    engine.StepSeconds(3);
    const auto pings = central->WriteTimesOf(kBattery);
    ASSERT_EQ(pings.size(), 2u);
    EXPECT_NEAR(pings[1] - pings[0], 1.0, 1e-6);
    EXPECT_EQ(central->writes.size(), 2u);
    EXPECT_TRUE(link->IsConnectedToToy());
    EXPECT_FALSE(link->isRunningNoResponseCheck);
    EXPECT_TRUE(DeviceLogHas("Regained focus"));
}

TEST_F(LinkFixture, RegainingFocusWhileNotConnectedStartsOver) {
    link->StartBLE();
    journal.clear();
    engine.SetFocus(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"started", "ok"}));
    EXPECT_TRUE(link->canScanForToy);
}

TEST_F(LinkFixture, PausingWhileNotConnectedStopsTheScan) {
    link->StartBLE();
    link->StartScanningForToy();
    engine.SetPaused(true);
    EXPECT_EQ(central->stopScans, 1);
    EXPECT_NE(std::find(central->logs.begin(), central->logs.end(), "application pause: True"),
              central->logs.end());
}

TEST_F(LinkFixture, PoweredOffBluetoothDropsTheLinkWithoutToyDisconnected) {
    Connect();
    central->Fail("Bluetooth LE Powered Off");
    EXPECT_FALSE(link->IsConnectedToToy());
    EXPECT_EQ(journal, (std::vector<std::string>{"status:down"}));
    EXPECT_EQ(link->BLEIsOn(), kelvan::BLE_HW_STATE::BLE_HW_OFF);
    EXPECT_TRUE(DeviceLogHas("CONNECTION: Deinitialized due to error Bluetooth LE Powered Off"));
}

TEST_F(LinkFixture, StartingWithBluetoothOffReportsTheErrorAndStaysDown) {
    central->startAnswer = HandPlayedCentral::StartAnswer::BluetoothOff;
    link->StartBLE();
    EXPECT_EQ(journal, (std::vector<std::string>{"started"}));
    EXPECT_NE(std::find(central->logs.begin(), central->logs.end(),
                        "BLEManager/StartBLE/Error during initialize: Bluetooth LE Not Enabled"),
              central->logs.end());
    EXPECT_EQ(link->BLEIsOn(), kelvan::BLE_HW_STATE::BLE_HW_OFF);
    central->startAnswer = HandPlayedCentral::StartAnswer::Succeed;
    link->StartBLE();
    EXPECT_EQ(journal, (std::vector<std::string>{"started", "started", "ok"}));
}

TEST_F(LinkFixture, AFailedWriteDuringTheNoResponseCheckWithBluetoothOffLosesTheToy) {
    Connect();
    central->Fail("Failed to write characteristic");  // no check running: ignored
    EXPECT_TRUE(link->IsConnectedToToy());
    engine.SetFocus(true);
    central->Fail("Failed to write characteristic");  // Bluetooth still on: ignored
    EXPECT_TRUE(link->IsConnectedToToy());
    adapter->enabled = false;
    central->Fail("Failed to write characteristic");
    EXPECT_FALSE(link->IsConnectedToToy());
    EXPECT_FALSE(link->isRunningNoResponseCheck);
    EXPECT_EQ(journal, (std::vector<std::string>{"toyDisconnected", "status:down"}));
    central->writes.clear();
    engine.StepSeconds(2.5);
    EXPECT_TRUE(central->writes.empty()) << "the check's second ping is not sent";
}

TEST_F(LinkFixture, OrderlyDisconnectTellsTheToyThenDisconnectsASecondLater) {
    Connect();
    link->StopBLEConnection();
    EXPECT_EQ(central->WrittenPackets(), (std::vector<Packet>{{80, 0}}));
    EXPECT_EQ(central->unsubscribes, 1);
    engine.StepFrames(59);
    EXPECT_EQ(central->disconnects, 0);
    engine.StepFrames(1);
    EXPECT_EQ(central->disconnects, 1);
    EXPECT_FALSE(link->IsConnectedToToy());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "status:down"), 0)
        << "no loss path without a drop";
}

TEST_F(LinkFixture, EnablingAppModeSendsAKeepAliveOnTheNextFrame) {
    Connect();
    link->EnableAppMode(false);
    engine.StepSeconds(5);
    EXPECT_TRUE(central->WriteTimesOf(kKeepAlive).empty());
    link->EnableAppMode(true);
    engine.StepFrames(1);
    EXPECT_EQ(central->WriteTimesOf(kKeepAlive).size(), 1u);
}

struct ShortIdLink : LinkFixture {
    ShortIdLink() : LinkFixture("ab-cd") {}
};

TEST_F(ShortIdLink, AShortDeviceIdIsPaddedToTwelveCharacters) {
    EXPECT_EQ(link->GetAuthenticationID(), "abcd00000000");
    EXPECT_TRUE(DeviceLogHas("padded with 0"));
    Connect();
    link->SendAuthenticationRequest(0);
    EXPECT_EQ(central->WrittenPackets(), (std::vector<Packet>{{4, 0, 0xab, 0xcd, 0, 0, 0, 0}}));
}

struct NamedDeviceLink : LinkFixture {
    NamedDeviceLink() : LinkFixture("my-laptop-01") {}
};

// Letters past F were skipped, leaving a 5-byte request the toy ignored: pairing hung.
TEST_F(NamedDeviceLink, ANonHexadecimalDeviceIdIsHashedIntoSixBytes) {
    EXPECT_EQ(link->GetAuthenticationID(), "d3a878b40d32");
    EXPECT_TRUE(
        DeviceLogHas("the device identifier is not hexadecimal; the authentication id "
                     "is a hash of it"));
    Connect();
    link->SendAuthenticationRequest(1);
    EXPECT_EQ(central->WrittenPackets(),
              (std::vector<Packet>{{4, 1, 0xd3, 0xa8, 0x78, 0xb4, 0x0d, 0x32}}));
}

TEST_F(LinkFixture, AHexadecimalDeviceIdKeepsItsFirstTwelveDigits) {
    EXPECT_EQ(link->GetAuthenticationID(), "5f3c2a9e71b4");
    EXPECT_TRUE(DeviceLogHas("the authentication id is the device identifier's first 12 digits"));
}

}  // namespace
}  // namespace toylinktest
