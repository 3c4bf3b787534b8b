// The pairing scene over the BlueZ central when a connection stalls: the toy is connected in
// BlueZ but its services do not resolve, as with a real toy that is slow or out of reach.
#include <gtest/gtest.h>

#include <functional>

#include "tests/bluez/CentralHarness.h"
#include "tests/bluez/FakeBluezBus.h"
#include "tests/bluez/LinkHarness.h"
#include "tests/pairing/PairingFixture.h"

namespace blueztest {
namespace {

using kelvan::pairingState;

// The bus comes first and goes last: a bus that vanishes under a central's loop aborts it.
struct WithFakeBluezBus {
    FakeBluezBus bus;
};

struct PairingOverBluezFake : ::testing::Test, WithFakeBluezBus, pairingtest::PairingEngine {
    testsupport::RecordingCentral* central = &ProvideBluezCentral(engine);

    bool Until(const std::function<bool()>& done) { return FramesUntil(engine, done); }

    // The pairing scene is up and has found the toy, whose services do not resolve.
    void OpenAndStall() {
        bus.ResolveServicesAfter(-1);
        OpenPairingOverSplash();
        ASSERT_TRUE(Until([&] { return controller().state == pairingState::CONNECTING_STATE; }));
        ASSERT_TRUE(Until([&] { return bus.DeviceConnected(kToy); }));
    }
};

TEST_F(PairingOverBluezFake, TheConnectingTimeoutLetsTheToyGoAndSearchingAgainFindsIt) {
    OpenAndStall();
    ASSERT_TRUE(Until([&] { return controller().state == pairingState::TIMEOUT_STATE; }));
    EXPECT_TRUE(Shown("toyNotDetectedPopup"));
    EXPECT_TRUE(Until([&] { return !bus.DeviceConnected(kToy); })) << "BlueZ lets the toy go";

    bus.ResolveServicesAfter(0);
    const std::size_t scans = central->scanTimes.size();
    ASSERT_TRUE(ui.Click("StartPairingProcessFromButtonClick"));
    EXPECT_TRUE(Until([&] { return link().IsConnectedToToy(); }));
    EXPECT_EQ(central->scanTimes.size(), scans + 1);
    EXPECT_EQ(controller().state, pairingState::EXITING_STATE);
}

TEST_F(PairingOverBluezFake,
       TheRadioGoingOffWhileConnectingAsksForBluetoothAndAllowingFindsTheToy) {
    OpenAndStall();
    bus.SetRadio(false);
    ASSERT_TRUE(Until([&] { return Shown("turnOnBTPopup"); }));
    EXPECT_EQ(controller().state, pairingState::BLE_OFF_STATE);
    EXPECT_FALSE(Shown("toyDisconnectedPopup")) << "no toy was up";

    bus.ResolveServicesAfter(0);
    ASSERT_TRUE(ui.Click("OnBLEEnabledOKButtonClicked"));
    EXPECT_TRUE(Until([&] { return link().IsConnectedToToy(); }));
    EXPECT_EQ(controller().state, pairingState::EXITING_STATE);
}

}  // namespace
}  // namespace blueztest
