// The link against the virtual toy losing it over and over, in every way the toy can be lost
// (the air dropping the connection, the toy switched off, the phone's Bluetooth switched off)
// on a radio that also drops, repeats, delays and cuts notifications and fails writes. The
// link must come back each time, and leave no routine, queued work or timer behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/FixedDeviceInfo.h"
#include "backends/simulated/SimulatedCentral.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "main/kit/ToyProvider.h"
#include "sim/VirtualWorld.h"
#include "tests/soak/SoakRounds.h"
#include "toylink/BLEManager.h"

namespace {

sim::WorldSettings BadRadio() {
    sim::WorldSettings s;
    s.seed = 20261225;
    s.faults.dropProbability = 0.1;
    s.faults.duplicateProbability = 0.05;
    s.faults.delayProbability = 0.05;
    s.faults.truncateProbability = 0.05;
    s.faults.writeFailureProbability = 0.02;
    s.faults.meanSecondsBetweenDisconnects = 20;
    return s;
}

// What is left running in the app and the phone stack: a leak shows as a growing count.
struct Outstanding {
    std::size_t routines = 0;
    std::size_t queuedWork = 0;
    std::size_t timers = 0;
};

struct DisconnectSoak : ::testing::Test {
    engine::Engine engine;
    std::shared_ptr<sim::VirtualWorld> world = std::make_shared<sim::VirtualWorld>(BadRadio());
    backends::SimulatedCentral* central = nullptr;
    kelvan::BLEManager* link = nullptr;
    int downs = 0;
    // The latest lines of the device log, to show where a cycle got stuck.
    std::deque<std::string> deviceLog;
    engine::ScopedSubscription logSubscription{
        engine::Debug::MessageReceived(), [this](engine::LogLevel, const std::string& line) {
            deviceLog.push_back(std::to_string(engine.time().timeAsDouble) + " " + line);
            if (deviceLog.size() > 40) deviceLog.pop_front();
        }};

    DisconnectSoak() {
        central = dynamic_cast<backends::SimulatedCentral*>(
            &kelvan::ProvideToy(engine, kelvan::ToyBackend::Sim, world));
        engine.platform().Provide<platform::DeviceInfo>(
            std::make_unique<backends::FixedDeviceInfo>());
        link = &engine.CreateObject("BLEManager").AddComponent<kelvan::BLEManager>();
        // The pairing scene's part: scan whenever the link has started.
        link->OKStartingBLECallback = [this] { link->StartScanningForToy(); };
        (void)link->OnBLEStatusChanged.Subscribe([this](bool up) { downs += up ? 0 : 1; });
        engine.StepFrames(1);
    }

    std::string LogTail() const {
        std::string tail;
        for (const std::string& line : deviceLog)
            tail += "\n  " + line;
        return tail;
    }

    Outstanding Now() {
        return {engine.routines().RunningCount(), engine.mainThread().PendingCount(),
                central->pendingCallbacks()};
    }

    // Steps until the link is up, for at most a simulated minute.
    bool StepUntilUp() {
        for (int frame = 0; frame < 60 * 60 && !link->IsConnectedToToy(); ++frame)
            engine.StepFrames(1);
        return link->IsConnectedToToy();
    }

    // Loses the toy the way this cycle asks, unless the air already did.
    void Lose(int cycle) {
        const int before = downs;
        switch (cycle % 3) {
            case 0:
                world->DisconnectToy();
                break;
            case 1:
                world->control().PowerOff();
                break;
            case 2:
                world->control().RadioOff();
                break;
        }
        for (int frame = 0; frame < 60 * 10 && downs == before; ++frame)
            engine.StepFrames(1);
        engine.StepSeconds(1);
        world->control().PowerOn();
        world->control().RadioOn();
        // The pairing scene's part again: with the phone's Bluetooth back, start the link that
        // found it off.
        if (link->BLEIsOn() == kelvan::BLE_HW_STATE::BLE_HW_OFF) link->StartBLE();
    }
};

TEST_F(DisconnectSoak, TheLinkComesBackFromEveryLossAndLeavesNothingRunning) {
    ASSERT_NE(central, nullptr);
    const int cycles = soak::LongRun() ? 1000 : 30;
    link->StartBLE();
    ASSERT_TRUE(StepUntilUp());
    engine.StepSeconds(2);
    // Counted when the link has been up two seconds, as at the end of every cycle.
    const Outstanding first = Now();
    Outstanding most = first;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        Lose(cycle);
        ASSERT_TRUE(StepUntilUp()) << "the link did not come back after loss " << cycle + 1
                                   << "; its log ends: " << LogTail();
        engine.StepSeconds(2);
        if (!link->IsConnectedToToy()) {
            // The air dropped it again meanwhile: wait for the next time it is up.
            ASSERT_TRUE(StepUntilUp())
                << "the link did not come back in cycle " << cycle + 1 << LogTail();
            engine.StepSeconds(2);
        }
        const Outstanding now = Now();
        most.routines = std::max(most.routines, now.routines);
        most.queuedWork = std::max(most.queuedWork, now.queuedWork);
        most.timers = std::max(most.timers, now.timers);
    }
    ASSERT_TRUE(StepUntilUp()) << "the link is neither up nor coming up at the end";
    engine.StepSeconds(2);
    const Outstanding last = Now();
    std::printf(
        "%d disconnect cycles (%d losses), %.0f simulated s; routines %zu -> %zu (most "
        "%zu), queued work %zu -> %zu, timers %zu -> %zu (most %zu)\n",
        cycles, downs, engine.time().timeAsDouble, first.routines, last.routines, most.routines,
        first.queuedWork, last.queuedWork, first.timers, last.timers, most.timers);
    EXPECT_GE(downs, cycles);
    EXPECT_TRUE(link->IsConnectedToToy());
    EXPECT_EQ(last.routines, first.routines) << "routines left running by the losses";
    EXPECT_EQ(last.queuedWork, first.queuedWork);
    // In-flight notifications and writes vary by a few; a leaked timer per cycle would not.
    EXPECT_LE(most.timers, first.timers + 8) << "timers left waiting by the losses";
    EXPECT_LE(most.routines, first.routines + 2);
}

}  // namespace
