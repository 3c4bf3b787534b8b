// A link that is connecting: the toy has been found and asked to connect, but the link is not
// up yet. What ends that phase must leave neither the plug-in nor the link holding on.
#include <gtest/gtest.h>

#include <functional>

#include "LinkFixture.h"

namespace toylinktest {
namespace {

const std::string kToy = "C0:FF:EE:00:00:01";

// How far the connection got before something ended it.
enum class Phase { Found, Subscribing };

std::string PhaseName(Phase phase) {
    return phase == Phase::Found ? "Found" : "Subscribing";
}

struct ConnectingLink : LinkFixture {
    // Found and asked to connect; with Subscribing, both characteristics are reported too and
    // the link is waiting out its subscription delay.
    void StartConnecting(Phase phase) {
        link->StartBLE();
        link->StartScanningForToy();
        central->ReportToy(kToy, "Kelvan");
        if (phase == Phase::Subscribing) {
            central->DiscoverToy();
            engine.StepSeconds(kelvan::BLEManager::SUBSCRIBE_DELAY / 2);
        }
        ASSERT_FALSE(link->IsConnectedToToy());
        journal.clear();
    }
    // The link starts over, scans, finds the toy again and comes up.
    void ExpectTheToyToComeUpAfterANewScan() {
        const int scans = central->scans;
        link->StartScanningForToy();
        EXPECT_EQ(central->scans, scans + 1) << "a new scan starts";
        central->ReportToy(kToy, "Kelvan");
        central->DiscoverToy();
        engine.StepSeconds(kelvan::BLEManager::SUBSCRIBE_DELAY);
        EXPECT_TRUE(link->IsConnectedToToy());
    }
};

// ------------------------------------------------------------------ The radio going off

struct RadioOffCase {
    const char* error;
    Phase phase;
};

void PrintTo(const RadioOffCase& c, std::ostream* out) {
    *out << c.error << " " << PhaseName(c.phase);
}

class RadioOffWhileConnecting : public ConnectingLink,
                                public ::testing::WithParamInterface<RadioOffCase> {};

// A plug-in shut down by the error reports no drop afterwards (BlueZ's drop of the connection
// arrives in the session the shutdown ended), so the error alone must end the connection.
TEST_P(RadioOffWhileConnecting, LosesTheLinkSoItStartsOverAndScansAgain) {
    StartConnecting(GetParam().phase);
    central->Fail(GetParam().error);
    EXPECT_EQ(journal, (std::vector<std::string>{"status:down"}))
        << "a loss, but not of a toy that was up";
    EXPECT_TRUE(link->canScanForToy);
    EXPECT_TRUE(LinkLogHas("CONNECTION ConnectionDisconnectedScanAgain " + kToy));
    EXPECT_EQ(link->BLEIsOn(), kelvan::BLE_HW_STATE::BLE_HW_OFF);
    engine.StepSeconds(1);
    EXPECT_TRUE(central->subscribeTimes.empty()) << "the lost connection never subscribes";
    EXPECT_FALSE(link->IsConnectedToToy());

    // Bluetooth is back by the time the link starts over.
    engine.StepSeconds(2.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"status:down", "started", "ok"}));
    EXPECT_TRUE(link->GetMACID().empty());
    ExpectTheToyToComeUpAfterANewScan();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadioOffWhileConnecting,
    ::testing::Values(RadioOffCase{"Bluetooth LE Powered Off", Phase::Found},
                      RadioOffCase{"Bluetooth LE Powered Off", Phase::Subscribing},
                      RadioOffCase{"Bluetooth LE Not Enabled", Phase::Found},
                      RadioOffCase{"Bluetooth LE Not Enabled", Phase::Subscribing}),
    [](const auto& info) {
        const std::string error = info.param.error;
        return (error.find("Powered") != std::string::npos ? "PoweredOff" : "NotEnabled") +
               PhaseName(info.param.phase);
    });

TEST_F(ConnectingLink, TheRadioGoingOffAndThenTheDropAreOneRestart) {
    StartConnecting(Phase::Subscribing);
    central->Fail("Bluetooth LE Powered Off");
    central->Drop();  // a plug-in that still reports the drop
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "toyDisconnected"), 0);
    engine.StepSeconds(3.1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "started"), 1);
    EXPECT_FALSE(link->IsConnectedToToy());
}

TEST_F(ConnectingLink, TheRadioGoingOffWhileOnlyScanningLosesNothing) {
    link->StartBLE();
    link->StartScanningForToy();
    journal.clear();
    central->Fail("Bluetooth LE Powered Off");
    engine.StepSeconds(4);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(LinkLogHas("ConnectionDisconnectedScanAgain"));
}

// ------------------------------------------------------------------ Giving up

struct GiveUpCase {
    const char* name;
    std::function<void(kelvan::BLEManager&)> giveUp;
    Phase phase;
};

void PrintTo(const GiveUpCase& c, std::ostream* out) {
    *out << c.name << PhaseName(c.phase);
}

class GivingUp : public ConnectingLink, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(GivingUp, ClosesTheConnectionIgnoresItsLateReportsAndLetsANewScanStart) {
    StartConnecting(GetParam().phase);
    GetParam().giveUp(*link);
    EXPECT_EQ(central->disconnectedAddresses, (std::vector<std::string>{kToy}))
        << "the plug-in lets the toy go";
    EXPECT_TRUE(link->canScanForToy);
    EXPECT_TRUE(link->GetMACID().empty());

    // What the abandoned connection still reports changes nothing.
    central->DiscoverToy();
    central->Drop();
    engine.StepSeconds(4);
    EXPECT_FALSE(link->IsConnectedToToy());
    EXPECT_TRUE(central->subscribeTimes.empty());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "status:down"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete"), 0);
    ExpectTheToyToComeUpAfterANewScan();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GivingUp,
    ::testing::Values(
        GiveUpCase{"CancelConnection", [](kelvan::BLEManager& l) { l.CancelConnection(); },
                   Phase::Found},
        GiveUpCase{"CancelConnection", [](kelvan::BLEManager& l) { l.CancelConnection(); },
                   Phase::Subscribing},
        GiveUpCase{"StartBLE", [](kelvan::BLEManager& l) { l.StartBLE(); }, Phase::Found},
        GiveUpCase{"StartBLE", [](kelvan::BLEManager& l) { l.StartBLE(); }, Phase::Subscribing}),
    [](const auto& info) { return std::string(info.param.name) + PhaseName(info.param.phase); });

TEST_F(ConnectingLink, CancellingLeavesALinkThatIsUpOrOnlyScanningAlone) {
    link->StartBLE();
    link->StartScanningForToy();
    link->CancelConnection();
    EXPECT_FALSE(link->canScanForToy) << "the scan goes on";
    EXPECT_EQ(central->disconnects, 0);

    central->ReportToy(kToy, "Kelvan");
    central->DiscoverToy();
    engine.StepSeconds(kelvan::BLEManager::SUBSCRIBE_DELAY);
    ASSERT_TRUE(link->IsConnectedToToy());
    link->CancelConnection();
    EXPECT_TRUE(link->IsConnectedToToy());
    EXPECT_EQ(central->disconnects, 0);
    EXPECT_EQ(link->GetMACID(), kToy);
}

}  // namespace
}  // namespace toylinktest
