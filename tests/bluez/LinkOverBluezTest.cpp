// BLEManager over the BlueZ central while a connection is under way: the toy is found and
// connected, but its services have not resolved, so the link is not up yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "platform/BluetoothAdapter.h"
#include "tests/bluez/CentralHarness.h"
#include "tests/bluez/FakeBluezBus.h"
#include "tests/bluez/LinkHarness.h"
#include "tests/support/RecordingCentral.h"
#include "toylink/BLEManager.h"

namespace blueztest {
namespace {

using kelvan::BLE_HW_STATE;

class ConnectingOverBluez : public ::testing::Test {
  protected:
    ConnectingOverBluez() {
        recorder = &ProvideBluezCentral(engine);
        link = &engine.CreateObject("BLEManager").AddComponent<kelvan::BLEManager>();
        link->BLEStartedCallback = [this] { ++starts; };
        link->ToyDisconnectedCallback = [this] { ++toysLost; };
        (void)link->OnBLEStatusChanged.Subscribe([this](bool up) { statuses.push_back(up); });
        engine.StepFrames(1);
    }

    bool Until(const std::function<bool()>& done) { return FramesUntil(engine, done); }
    bool Logged(const std::string& line) const {
        return std::find(deviceLog.begin(), deviceLog.end(), line) != deviceLog.end();
    }
    bool BluetoothSwitchedOn() {
        const auto* adapter = engine.platform().Get<platform::BluetoothAdapter>();
        return adapter && adapter->IsBluetoothEnabled();
    }

    // Started and scanning; the toy found and connected in BlueZ, its services unresolved.
    void StartConnecting() {
        bus.ResolveServicesAfter(-1);
        link->StartBLE();
        ASSERT_TRUE(Until([&] { return link->BLEIsOn() == BLE_HW_STATE::BLE_HW_ON; }));
        link->StartScanningForToy();
        ASSERT_TRUE(Until([&] { return link->GetMACID() == kToy; }));
        ASSERT_TRUE(Until([&] { return bus.DeviceConnected(kToy); }));
        ASSERT_FALSE(link->IsConnectedToToy());
    }
    // Scans again and comes up once the services resolve.
    void ExpectANewScanToBringTheToyUp() {
        bus.ResolveServicesAfter(0);
        const std::size_t scans = recorder->scanTimes.size();
        link->StartScanningForToy();
        EXPECT_EQ(recorder->scanTimes.size(), scans + 1) << "a new scan starts";
        EXPECT_TRUE(Until([&] { return link->IsConnectedToToy(); }));
    }

    FakeBluezBus bus;
    engine::Engine engine;
    testsupport::RecordingCentral* recorder = nullptr;
    kelvan::BLEManager* link = nullptr;
    int starts = 0;
    int toysLost = 0;
    std::vector<bool> statuses;
    std::vector<std::string> deviceLog;
    engine::ScopedSubscription logWatch{
        engine::Debug::MessageReceived(),
        [this](engine::LogLevel, const std::string& text) { deviceLog.push_back(text); }};
};

// --------------------------------------------------------------------------- The radio

struct RadioCase {
    const char* name;
    std::function<void(FakeBluezBus&)> off;
    std::function<void(FakeBluezBus&)> on;
};

void PrintTo(const RadioCase& c, std::ostream* out) {
    *out << c.name;
}

class RadioGoneWhileConnecting : public ConnectingOverBluez,
                                 public ::testing::WithParamInterface<RadioCase> {};

// BlueZ's drop of the connection reaches the central after the app has shut it down for the
// radio, so only the error can end the connection; the link must still start over and scan.
TEST_P(RadioGoneWhileConnecting, LosesTheConnectionSoTheNextStartScansAndFindsTheToy) {
    StartConnecting();
    const int startsBefore = starts;
    GetParam().off(bus);
    ASSERT_TRUE(Until([&] { return !statuses.empty(); })) << "the connection is lost";
    EXPECT_EQ(statuses, std::vector<bool>{false});
    EXPECT_EQ(toysLost, 0) << "no toy was up";
    EXPECT_TRUE(link->canScanForToy);
    // The link starts over by itself, with the radio still gone.
    ASSERT_TRUE(Until([&] { return starts > startsBefore; }));
    ASSERT_TRUE(Until([&] {
        return Logged("BLEManager/StartBLE/Error during initialize: Bluetooth LE Not Enabled");
    }));

    GetParam().on(bus);
    ASSERT_TRUE(Until([&] { return BluetoothSwitchedOn(); }));
    link->StartBLE();  // what the Bluetooth allow button does
    ASSERT_TRUE(Until([&] { return link->BLEIsOn() == BLE_HW_STATE::BLE_HW_ON; }));
    EXPECT_TRUE(link->GetMACID().empty());
    ExpectANewScanToBringTheToyUp();
}

INSTANTIATE_TEST_SUITE_P(Cases, RadioGoneWhileConnecting,
                         ::testing::Values(RadioCase{"RadioOffLinksFirst",
                                                     [](FakeBluezBus& b) {
                                                         b.SetRadioOffOrder("links-first");
                                                         b.SetRadio(false);
                                                     },
                                                     [](FakeBluezBus& b) { b.SetRadio(true); }},
                                           RadioCase{"RadioOffPoweredFirst",
                                                     [](FakeBluezBus& b) {
                                                         b.SetRadioOffOrder("powered-first");
                                                         b.SetRadio(false);
                                                     },
                                                     [](FakeBluezBus& b) { b.SetRadio(true); }},
                                           RadioCase{"AdapterUnplugged",
                                                     [](FakeBluezBus& b) { b.RemoveAdapter(); },
                                                     [](FakeBluezBus& b) { b.RestoreAdapter(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------------------- Giving up

struct GiveUpCase {
    const char* name;
    std::function<void(kelvan::BLEManager&)> giveUp;
};

void PrintTo(const GiveUpCase& c, std::ostream* out) {
    *out << c.name;
}

class GivingUpOverBluez : public ConnectingOverBluez,
                          public ::testing::WithParamInterface<GiveUpCase> {};

// A connection left to BlueZ keeps the toy from advertising, so no later scan would find it.
TEST_P(GivingUpOverBluez, DisconnectsTheToySoANewScanFindsIt) {
    StartConnecting();
    GetParam().giveUp(*link);
    EXPECT_TRUE(Until([&] { return !bus.DeviceConnected(kToy); })) << "BlueZ lets the toy go";
    EXPECT_TRUE(link->canScanForToy);
    EXPECT_TRUE(statuses.empty()) << "giving up is no loss";
    ExpectANewScanToBringTheToyUp();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GivingUpOverBluez,
    ::testing::Values(GiveUpCase{"CancelConnection",
                                 [](kelvan::BLEManager& l) { l.CancelConnection(); }},
                      GiveUpCase{"StartBLE", [](kelvan::BLEManager& l) { l.StartBLE(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blueztest
