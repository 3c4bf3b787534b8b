#include <gtest/gtest.h>

#include <algorithm>

#include "backends/simulated/SimulatedBluetoothAdapter.h"
#include "platform/BluetoothAdapter.h"
#include "tests/sim/CentralHarness.h"

namespace {

using namespace simtest;

const std::string kPoweredOff = "error Bluetooth LE Powered Off";
const std::string kWriteFailed = "error Failed to write characteristic";

std::string Found(const std::string& address, const std::string& name) {
    return "found " + address + " " + name;
}

std::string Characteristic(const std::string& service, const std::string& characteristic) {
    return "characteristic " + service + " " + characteristic;
}

class Central : public ::testing::Test {
  protected:
    void Start() {
        app.Initialize();
        app.engine.StepFrames(1);
        app.events.clear();
    }

    CentralHarness app;
};

TEST_F(Central, CallbacksComeDuringFramesNeverInsideTheCall) {
    app.Initialize();
    EXPECT_TRUE(app.events.empty());
    app.engine.StepFrames(1);
    app.Scan();
    app.Connect(kToy);
    app.engine.StepSeconds(0.5);
    app.Subscribe();
    app.Write({34});
    app.engine.StepSeconds(0.5);
    ASSERT_GT(app.events.size(), 5u);
    for (const auto& e : app.events)
        EXPECT_FALSE(e.duringCall) << e.what;
    EXPECT_EQ(app.events.front().what, "initialized");
}

TEST_F(Central, InitializingWithTheRadioOffFailsWithNotEnabled) {
    app.world->control().RadioOff();
    app.Initialize();
    app.engine.StepFrames(1);
    EXPECT_EQ(app.Whats(), (std::vector<std::string>{"error Bluetooth LE Not Enabled"}));
}

TEST_F(Central, AScanReportsTheToyThroughBothCallbacksAndAgainWhileItLasts) {
    Start();
    app.Scan();
    app.engine.StepSeconds(2.5);
    const std::vector<std::string> round{Found(kToy, "Kelvan"), "advertised " + kToy + " Kelvan"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), round.begin(), round.end());
    EXPECT_EQ(app.Whats(), expected);
    EXPECT_NEAR(app.events[2].time - app.events[0].time,
                backends::CentralTiming{}.scanRepeatInterval, 1.0 / 60.0);
    app.central->StopScan();
    app.events.clear();
    app.engine.StepSeconds(2.0);
    EXPECT_TRUE(app.events.empty());
}

TEST_F(Central, TheFirstReportComesAfterTheScanDelay) {
    Start();
    const double started = app.engine.time().timeAsDouble;
    app.Scan();
    app.engine.StepSeconds(0.5);
    ASSERT_FALSE(app.events.empty());
    const double delay = backends::CentralTiming{}.scanReportDelay;
    EXPECT_GE(app.events[0].time - started, delay - 1e-9);
    EXPECT_LT(app.events[0].time - started, delay + 1.0 / 60.0);
}

TEST_F(Central, LookAlikeDevicesAreReportedUnderTheirOwnNames) {
    sim::Radio& radio = app.world->radio();
    const std::string lower = radio.AddTestDevice(sim::TestDevice::LowerCaseName);
    const std::string suffix = radio.AddTestDevice(sim::TestDevice::NameWithSuffix);
    const std::string noWrite = radio.AddTestDevice(sim::TestDevice::WithoutWriteCharacteristic);
    const std::string elsewhere =
        radio.AddTestDevice(sim::TestDevice::CharacteristicsUnderOtherService);
    Start();
    app.Scan();
    app.engine.StepSeconds(0.2);
    const auto whats = app.Whats();
    for (const auto& expected :
         {Found(kToy, "Kelvan"), Found(lower, "kelvan"), Found(suffix, "Kelvan2"),
          Found(noWrite, "Kelvan"), Found(elsewhere, "Kelvan")})
        EXPECT_NE(std::find(whats.begin(), whats.end(), expected), whats.end()) << expected;
}

TEST_F(Central, AServiceFilterReportsOnlyDevicesAdvertisingTheService) {
    const std::string elsewhere =
        app.world->radio().AddTestDevice(sim::TestDevice::CharacteristicsUnderOtherService);
    Start();
    app.central->ScanForPeripheralsWithServices(
        {kService},
        [&](const std::string& a, const std::string&) {
            app.events.push_back({0, a, false});
        },
        nullptr, true, true);
    app.engine.StepSeconds(0.2);
    EXPECT_EQ(app.Whats(), (std::vector<std::string>{kToy}));
}

TEST_F(Central, ConnectingDiscoversEveryCharacteristicOfEveryService) {
    Start();
    app.Connect(kToy);
    app.engine.StepSeconds(0.5);
    const auto whats = app.Whats();
    ASSERT_EQ(whats.size(), 4u);
    EXPECT_EQ(whats[0], "connected " + kToy);
    EXPECT_EQ(whats[1], Characteristic(kService, kNotifyCharacteristic));
    EXPECT_EQ(whats[2], Characteristic(kService, kWriteCharacteristic));
    EXPECT_EQ(whats[3].rfind("characteristic 0000180a-", 0), 0u);
    EXPECT_TRUE(app.world->toyLinkUp());
    EXPECT_EQ(app.central->connectedAddress(), kToy);
}

TEST_F(Central, AConnectedToyNoLongerAdvertises) {
    Start();
    app.Connect(kToy);
    app.engine.StepSeconds(0.2);
    app.events.clear();
    app.Scan();
    app.engine.StepSeconds(1.5);
    EXPECT_TRUE(app.events.empty());
}

TEST_F(Central, ALookAlikeWithoutTheWriteCharacteristicOffersOnlyTheOtherOne) {
    const std::string noWrite =
        app.world->radio().AddTestDevice(sim::TestDevice::WithoutWriteCharacteristic);
    Start();
    app.Connect(noWrite);
    app.engine.StepSeconds(0.5);
    EXPECT_EQ(app.Whats(),
              (std::vector<std::string>{"connected " + noWrite,
                                        Characteristic(kService, kNotifyCharacteristic)}));
    EXPECT_FALSE(app.world->toyLinkUp());
    app.Write({34}, noWrite);
    app.engine.StepFrames(1);
    EXPECT_TRUE(app.Has(kWriteFailed));
}

TEST_F(Central, ALookAlikeWithTheCharacteristicsElsewhereReportsThemUnderItsOwnService) {
    const std::string elsewhere =
        app.world->radio().AddTestDevice(sim::TestDevice::CharacteristicsUnderOtherService);
    Start();
    app.Connect(elsewhere);
    app.engine.StepSeconds(0.5);
    const auto whats = app.Whats();
    ASSERT_EQ(whats.size(), 3u);
    for (std::size_t i = 1; i < whats.size(); ++i) {
        EXPECT_EQ(whats[i].find(kService), std::string::npos) << whats[i];
        EXPECT_TRUE(whats[i].find(kNotifyCharacteristic) != std::string::npos ||
                    whats[i].find(kWriteCharacteristic) != std::string::npos);
    }
}

TEST_F(Central, ADeviceThatIsNotThereIsGivenUpAfterTheConnectTimeout) {
    Start();
    app.world->control().PowerOff();
    const double asked = app.engine.time().timeAsDouble;
    app.Connect(kToy);
    app.engine.StepSeconds(6.0);
    ASSERT_EQ(app.Whats(), (std::vector<std::string>{"disconnected " + kToy}));
    const backends::CentralTiming timing;
    EXPECT_NEAR(app.events[0].time - asked, timing.connectDelay + timing.connectTimeout,
                1.0 / 60.0);
}

TEST_F(Central, WritesReachTheToyAndItsNotificationsComeBackInOrder) {
    app.ConnectToToy();
    const double sent = app.engine.time().timeAsDouble;
    app.Write({34});
    app.Write({35});
    app.Write({32});
    app.Write({13});
    app.engine.StepSeconds(0.2);
    ASSERT_EQ(app.notifications.size(), 4u);
    EXPECT_EQ(app.notifications[0][0], 34);
    EXPECT_EQ(app.notifications[1][0], 35);
    EXPECT_EQ(app.notifications[2][0], 32);
    EXPECT_EQ(app.notifications[3][0], 13);
    const backends::CentralTiming timing;
    for (const auto& e : app.events) {
        if (e.what.rfind("notified ", 0) != 0) continue;
        EXPECT_GE(e.time - sent, timing.writeDelay + timing.notificationDelay - 1e-9) << e.what;
        EXPECT_EQ(e.what.find("notified " + kNotifyCharacteristic), 0u);
    }
    EXPECT_TRUE(app.Has("written " + kWriteCharacteristic));
}

TEST_F(Central, NothingIsNotifiedBeforeTheSubscriptionAndTheBootLogAfterIt) {
    Start();
    app.Connect(kToy);
    app.engine.StepSeconds(2.0);
    EXPECT_TRUE(app.notifications.empty());
    app.Subscribe();
    app.engine.StepSeconds(0.2);
    ASSERT_FALSE(app.NotificationsWith(82).empty());
    EXPECT_EQ(app.NotificationsWith(82).back().back(), 0);
}

TEST_F(Central, WritingWithoutAConnectionFails) {
    Start();
    app.Write({34});
    app.engine.StepFrames(1);
    EXPECT_EQ(app.Whats(), (std::vector<std::string>{kWriteFailed}));
}

TEST_F(Central, SubscribingToACharacteristicTheDeviceLacksFails) {
    Start();
    app.Connect(kToy);
    app.engine.StepSeconds(0.2);
    app.events.clear();
    app.central->SubscribeCharacteristic(kToy, kService, "27ad9999-25be-42b5-814f-655e38eda5c4",
                                         nullptr);
    app.engine.StepFrames(1);
    EXPECT_EQ(app.Whats(),
              (std::vector<std::string>{"error Failed to set characteristic notification"}));
}

TEST_F(Central, SwitchingTheRadioOffReportsPoweredOffAndThenDropsTheLink) {
    app.ConnectToToy();
    app.world->control().RadioOff();
    app.engine.StepFrames(1);
    EXPECT_EQ(app.Whats(), (std::vector<std::string>{kPoweredOff, "disconnected " + kToy}));
    EXPECT_FALSE(app.world->toyLinkUp());
    app.events.clear();
    app.Write({34});
    app.engine.StepFrames(1);
    EXPECT_EQ(app.Whats(), (std::vector<std::string>{kWriteFailed}));
}

TEST_F(Central, ABriefRadioOffIsNotMissed) {
    app.ConnectToToy();
    app.world->control().RadioOff();
    app.world->control().RadioOn();
    app.engine.StepFrames(1);
    EXPECT_EQ(app.Whats(), (std::vector<std::string>{kPoweredOff, "disconnected " + kToy}));
}

TEST_F(Central, SwitchingTheToyOffDropsTheLink) {
    app.ConnectToToy();
    app.world->control().PowerOff();
    app.engine.StepFrames(1);
    EXPECT_EQ(app.Whats(), (std::vector<std::string>{"disconnected " + kToy}));
    EXPECT_FALSE(app.central->connectedAddress().has_value());
}

TEST_F(Central, ThePowerDownCommandDropsTheLink) {
    app.ConnectToToy();
    app.Write({80, 141});
    app.Write({80, 145});
    app.engine.StepSeconds(0.2);
    EXPECT_TRUE(app.Has("disconnected " + kToy));
    EXPECT_FALSE(app.world->firmware().poweredOn());
}

TEST_F(Central, ARequestedDisconnectCompletesWithoutTheDisconnectedCallback) {
    app.ConnectToToy();
    app.Disconnect();
    app.engine.StepSeconds(0.5);
    EXPECT_EQ(app.Whats(), (std::vector<std::string>{"closed " + kToy}));
    EXPECT_FALSE(app.world->toyLinkUp());
}

TEST_F(Central, DeInitializeClosesEverythingQuietly) {
    app.ConnectToToy();
    app.Write({34});
    bool done = false;
    app.central->DeInitialize([&] { done = true; });
    app.engine.StepSeconds(0.5);
    EXPECT_TRUE(done);
    EXPECT_TRUE(app.events.empty());
    EXPECT_FALSE(app.world->toyLinkUp());
}

TEST_F(Central, TheCentralKeepsWorkingAcrossSceneLoads) {
    app.engine.RegisterScene("Other", [](engine::Engine& e) { e.CreateObject("Thing"); });
    app.ConnectToToy();
    app.engine.LoadScene("Other");
    app.engine.StepFrames(2);
    app.Write({34});
    app.engine.StepSeconds(0.2);
    EXPECT_EQ(app.NotificationsWith(34).size(), 1u);
}

TEST_F(Central, AfterTheCentralIsGoneFramesGoOnWithoutIt) {
    app.ConnectToToy();
    app.central.reset();
    app.engine.StepSeconds(1.0);
    EXPECT_FALSE(app.world->toyLinkUp());
    EXPECT_EQ(app.engine.Find("SimulatedCentral"), nullptr);
}

TEST(SimulatedBluetooth, ProvidesTheCentralAndTheAdapterToTheEngine) {
    engine::Engine engine;
    auto world = std::make_shared<sim::VirtualWorld>();
    backends::SimulatedCentral& central = backends::ProvideSimulatedBluetooth(engine, world);
    EXPECT_EQ(engine.platform().Get<platform::BleCentral>(), &central);
    platform::BluetoothAdapter* adapter = engine.platform().Get<platform::BluetoothAdapter>();
    ASSERT_NE(adapter, nullptr);
    EXPECT_TRUE(adapter->IsBluetoothEnabled());
    world->control().RadioOff();
    EXPECT_FALSE(adapter->IsBluetoothEnabled());
    adapter->RequestEnable();
    EXPECT_TRUE(world->radio().isOn());
}

TEST(SimulatedBluetooth, TheWorldRunsOnTheEnginesGameClock) {
    engine::Engine engine;
    auto world = std::make_shared<sim::VirtualWorld>();
    backends::ProvideSimulatedBluetooth(engine, world);
    engine.StepSeconds(2.0);
    EXPECT_NEAR(world->now(), engine.time().timeAsDouble, 1e-9);
    engine.time().timeScale = 0.0f;
    engine.StepSeconds(1.0);
    EXPECT_NEAR(world->now(), 2.0, 1e-9);
}

}  // namespace
