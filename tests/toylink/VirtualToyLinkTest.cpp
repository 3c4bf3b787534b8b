/*
 * Runs the real link component against a simulated toy and checks its timing and its recovery from
 * losses. The fixture wires the two together through a watching central, which notes the packets
 * and subscriptions, while callbacks note when the link starts, comes up and goes down. All times
 * are engine time, which moves only when a test steps the engine, so intervals can be checked to
 * within a frame. Each test starts Bluetooth, waits for the link, then disturbs the toy, the radio
 * or the focus through the world's control. The soak at the end does the same with random faults.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WatchingCentral.h"
#include "backends/headless/FixedDeviceInfo.h"
#include "engine/Engine.h"
#include "main/kit/ToyProvider.h"
#include "sim/VirtualWorld.h"
#include "toylink/BLEManager.h"

namespace toylinktest {
namespace {

using Bytes = std::vector<std::uint8_t>;
// WriteTimesOf compares whole packets, so a write counts only if it has exactly these bytes.
const Bytes kKeepAlive{80, 141};
const Bytes kBattery{34};
// The tolerance for timers: a delay that ends between two frames is noticed on the next one, up to
// 1/60 s late.
constexpr double kFrame = 1.0 / 60;

// The link against the virtual toy, with the pairing scene's part played by the test: every
// time the link has started, it scans.
struct VirtualToyLink : ::testing::Test {
    engine::Engine engine;
    std::shared_ptr<sim::VirtualWorld> world;
    WatchingCentral* central = nullptr;
    kelvan::BLEManager* link = nullptr;
    // Engine times in seconds. A drop lands in downs through the status event, but in lost only if
    // the link also calls ToyDisconnectedCallback; the radio test relies on that difference.
    std::vector<double> starts, ups, downs, lost;

    explicit VirtualToyLink(sim::WorldSettings settings = {})
        : world(std::make_shared<sim::VirtualWorld>(settings)) {
        // central is still null here and is filled in when the watcher is built, which must have
        // happened before linkIsUp is set below.
        kelvan::ProvideToy(engine, kelvan::ToyBackend::Sim, world, {},
                           kelvan::WrapIn(engine, central));
        engine.platform().Provide<platform::DeviceInfo>(
            std::make_unique<backends::FixedDeviceInfo>());
        link = &engine.CreateObject("BLEManager").AddComponent<kelvan::BLEManager>();
        central->linkIsUp = [this] { return link->IsConnectedToToy(); };
        link->BLEStartedCallback = [this] { starts.push_back(Now()); };
        link->OKStartingBLECallback = [this] { link->StartScanningForToy(); };
        link->ToyDisconnectedCallback = [this] { lost.push_back(Now()); };
        (void)link->OnBLEStatusChanged.Subscribe(
            [this](bool up) { (up ? ups : downs).push_back(Now()); });
        engine.StepFrames(1);
    }
    double Now() const { return engine.time().timeAsDouble; }
    // The limit is in simulated seconds. The ASSERT ends only this helper, so after a failed wait
    // the calling test still runs on.
    void StepUntilUp(double limit = 5) {
        const double end = Now() + limit;
        while (!link->IsConnectedToToy() && Now() < end)
            engine.StepFrames(1);
        ASSERT_TRUE(link->IsConnectedToToy()) << "the link did not come up";
    }
};

TEST_F(VirtualToyLink, SubscribesHalfASecondAfterDiscoveryAndKeepsTheToyInAppMode) {
    link->StartBLE();
    StepUntilUp();
    ASSERT_EQ(central->subscribeTimes.size(), 1u);
    EXPECT_NEAR(central->subscribeTimes[0] - central->lastCharacteristicTime, 0.5, 1e-6);
    engine.StepSeconds(30);
    const auto keepAlives = central->WriteTimesOf(kKeepAlive);
    const auto battery = central->WriteTimesOf(kBattery);
    // Thirty seconds hold about 15 keep-alives at 2 s and four battery requests at 7.13 s (30 /
    // 7.13 is about 4.2). The lower bounds leave room for where the first one falls.
    ASSERT_GE(keepAlives.size(), 14u);
    ASSERT_GE(battery.size(), 4u);
    for (std::size_t i = 1; i < keepAlives.size(); ++i)
        EXPECT_NEAR(keepAlives[i] - keepAlives[i - 1], 2.0, kFrame + 1e-6);
    for (std::size_t i = 1; i < battery.size(); ++i)
        EXPECT_NEAR(battery[i] - battery[i - 1], 7.13, kFrame + 1e-6);
    EXPECT_GT(link->GetBatteryLevel(), 0) << "the toy answers the battery requests";
    EXPECT_TRUE(world->firmware().inAppMode());
}

TEST_F(VirtualToyLink, ASwitchedOffToyIsLostAndTheLinkStartsAgainThreeSecondsLater) {
    link->StartBLE();
    StepUntilUp();
    engine.StepSeconds(1);
    // Forgets the first start, so that starts[0] below is the restart after the loss.
    starts.clear();
    world->control().PowerOff();
    // Long enough for the loss to be noticed, yet well short of the 3 s restart. The next 3 s
    // carry the time past it.
    engine.StepSeconds(0.5);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(lost.size(), 1u);
    engine.StepSeconds(3);
    ASSERT_FALSE(starts.empty());
    EXPECT_NEAR(starts[0] - downs[0], 3.0, kFrame + 1e-6);
    world->control().PowerOn();
    StepUntilUp(10);
}

TEST_F(VirtualToyLink, RegainingFocusPingsTwiceASecondApartAndStaysConnected) {
    link->StartBLE();
    StepUntilUp();
    engine.StepSeconds(1);
    const std::size_t before = central->WriteTimesOf(kBattery).size();
    engine.SetFocus(false);
    engine.SetFocus(true);
    // No frame runs between losing and regaining focus, so this is the time of both and the start
    // of the window searched for pings.
    const double regained = Now();
    engine.StepSeconds(3);
    std::vector<double> pings;
    for (double t : central->WriteTimesOf(kBattery))
        if (t >= regained && t < regained + 2.5) pings.push_back(t);
    ASSERT_GE(central->WriteTimesOf(kBattery).size(), before + 2);
    ASSERT_GE(pings.size(), 2u);
    EXPECT_NEAR(pings[1] - pings[0], 1.0, 1e-6);
    EXPECT_TRUE(link->IsConnectedToToy());
    EXPECT_TRUE(downs.empty());
}

TEST_F(VirtualToyLink, ThePhoneRadioGoingOffDropsTheLinkWithoutTellingThePairingScene) {
    link->StartBLE();
    StepUntilUp();
    starts.clear();
    world->control().RadioOff();
    engine.StepSeconds(1);
    EXPECT_FALSE(link->IsConnectedToToy());
    EXPECT_GE(downs.size(), 1u);  // the error, then the drop it causes
    // Unlike a toy that is switched off, a radio that goes off must not reach
    // ToyDisconnectedCallback.
    EXPECT_TRUE(lost.empty());
    EXPECT_EQ(link->BLEIsOn(), kelvan::BLE_HW_STATE::BLE_HW_OFF);
    engine.StepSeconds(3);
    // Four seconds have passed since the radio went off, so the 3 s restart has happened. It must
    // be a single one even if downs holds several entries.
    EXPECT_EQ(starts.size(), 1u) << "one restart for one loss";
}

TEST_F(VirtualToyLink, AStartAskedBeforeTheRestartAfterALossIsDueKeepsTheLinkItBrings) {
    link->StartBLE();
    StepUntilUp();
    world->control().RadioOff();
    engine.StepSeconds(1);
    ASSERT_FALSE(link->IsConnectedToToy());
    // The pairing scene starts the link as soon as the phone's Bluetooth is back, before the
    // link's own restart after the loss is due.
    world->control().RadioOn();
    link->StartBLE();
    StepUntilUp();
    // The loss was about a second before the new start, so its restart would fall due some two
    // seconds after it. Five more seconds run well past that moment.
    engine.StepSeconds(5);
    EXPECT_TRUE(link->IsConnectedToToy()) << "the pending restart dropped the new link";
    EXPECT_TRUE(world->firmware().inAppMode()) << "the toy still gets its keep-alives";
}

// Ten simulated minutes of a bad radio: lost, duplicated, late and cut-off notifications,
// failed writes and a disconnect about every 30 s.
struct FaultSoak : VirtualToyLink {
    // Static because it supplies the base class's argument before any FaultSoak object exists. The
    // fixed seed keeps the settings the same from run to run.
    static sim::WorldSettings Settings() {
        sim::WorldSettings s;
        s.seed = 20261223;
        s.faults.dropProbability = 0.2;
        s.faults.duplicateProbability = 0.05;
        s.faults.delayProbability = 0.05;
        s.faults.truncateProbability = 0.05;
        s.faults.writeFailureProbability = 0.02;
        s.faults.meanSecondsBetweenDisconnects = 30;
        return s;
    }
    FaultSoak() : VirtualToyLink(Settings()) {}
};

TEST_F(FaultSoak, TenMinutesOfFaultsNeverCrashAndEveryLossRestartsThreeSecondsLater) {
    std::size_t longestLog = 0;
    (void)link->OnToy2AppData.Subscribe(
        [&](const std::string&) { longestLog = std::max(longestLog, link->LogString().size()); });
    link->StartBLE();
    starts.clear();
    engine.StepSeconds(600);

    // One disconnect per 30 s on average makes about 20 in 600 s, so five is a loose floor.
    EXPECT_GE(downs.size(), 5u) << "the soak must actually lose the toy now and then";
    // The first connection adds one to ups, so the counts may be equal when the run ends during an
    // outage.
    EXPECT_GE(ups.size(), downs.size()) << "every loss was followed by a reconnection";
    for (double down : downs) {
        const bool restarted = std::any_of(starts.begin(), starts.end(), [&](double s) {
            return std::abs(s - down - 3.0) <= kFrame + 1e-6;
        });
        EXPECT_TRUE(restarted) << "no restart 3 s after the loss at " << down;
    }
    std::size_t whileDown = 0;
    for (const auto& w : central->writes)
        whileDown += w.linkWasUp ? 0 : 1;
    EXPECT_EQ(whileDown, 0u) << "packets written while the link was down";
    EXPECT_GT(central->notifications, 100);
    // The log's length is sampled at each message from the toy, and may reach 10000 characters at
    // most.
    EXPECT_LT(longestLog, 10001u);
}

}  // namespace
}  // namespace toylinktest
