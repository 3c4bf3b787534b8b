// The right toy among several advertising at once: the one that accepted this phone before,
// else the strongest signal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/FixedDeviceInfo.h"
#include "backends/headless/MemorySettingsStore.h"
#include "engine/Engine.h"
#include "main/kit/ToyProvider.h"
#include "protocol/BLECodes.h"
#include "sim/Radio.h"
#include "sim/VirtualWorld.h"
#include "toylink/BLEManager.h"
#include "toylink/ToysSeen.h"

namespace toylinktest {
namespace {

// The simulated radio's own address for the virtual toy, used both as the toy whose signal is set
// and as the expected answer.
const std::string kVirtualToy(sim::Radio::kToyAddress);

// The link over the virtual toy's world with a second toy in range beside it.
struct TwoToys {
    // The engine takes over the settings store and creates the link, so the raw pointers below are
    // borrowed and must not be used once it is gone.
    engine::Engine engine;
    std::shared_ptr<sim::VirtualWorld> world = std::make_shared<sim::VirtualWorld>();
    backends::MemorySettingsStore* settings = nullptr;
    kelvan::BLEManager* link = nullptr;
    std::string second;

    // Everything the link may consult is in place before the component is created: the world with
    // both signals, the device info and the remembered address.
    TwoToys(int virtualRssi, int secondRssi, const std::string& remembered = {}) {
        kelvan::ProvideToy(engine, kelvan::ToyBackend::Sim, world);
        engine.platform().Provide<platform::DeviceInfo>(
            std::make_unique<backends::FixedDeviceInfo>());
        auto store = std::make_unique<backends::MemorySettingsStore>();
        settings = store.get();
        engine.SetSettingsStore(std::move(store));
        second = world->radio().AddTestDevice(sim::TestDevice::SecondToy);
        world->radio().SetRssi(kVirtualToy, virtualRssi);
        world->radio().SetRssi(second, secondRssi);
        // The second toy's address is known only after AddTestDevice returns, so the case tables
        // write the word "second" for it. Other values are used as addresses as they stand, and an
        // empty one leaves the setting unwritten.
        const std::string who = remembered == "second" ? second : remembered;
        if (!who.empty()) settings->SetString(kelvan::BLEManager::kAcceptedToySetting, who);
        link = &engine.CreateObject("BLEManager").AddComponent<kelvan::BLEManager>();
        // Chosen only starts Bluetooth; the scan begins from this callback. It captures this, so a
        // TwoToys must stay where it was built.
        link->OKStartingBLECallback = [this] { link->StartScanningForToy(); };
        engine.StepFrames(1);
    }
    // The address the link goes for once the scan has reported.
    std::string Chosen() {
        link->StartBLE();
        // Waits at most 120 frames and stops as soon as an address is set. If none is, the empty
        // string comes back and matches no expected choice.
        for (int frame = 0; frame < 120 && link->GetMACID().empty(); ++frame)
            engine.StepFrames(1);
        return link->GetMACID() == second ? "second" : link->GetMACID();
    }
};

TEST(ToyChoice, TheRememberedToyWinsOverAStrongerStrangerThenTheStrongestSignal) {
    struct Case {
        const char* name;
        int virtualRssi, secondRssi;
        std::string remembered, chosen;
    };
    // Signals are negative, and the one nearer zero is stronger: with -70 against -40 the second
    // toy wins. With -80 against -35 the virtual toy still wins, because it is the remembered one.
    const std::vector<Case> cases = {
        {"the stronger of two strangers, reported first", -48, -60, "", kVirtualToy},
        {"the stronger of two strangers, reported second", -70, -40, "", "second"},
        {"remembered, weaker", -80, -35, kVirtualToy, kVirtualToy},
        {"remembered, reported second and weaker", -40, -75, "second", "second"},
        {"remembered toy out of range: the strongest", -70, -40, "C0:4B:E1:70:09:09", "second"},
    };
    for (const Case& c : cases) {
        // Each case gets its own engine, world and store, so an acceptance in one cannot influence
        // the next.
        TwoToys run(c.virtualRssi, c.secondRssi, c.remembered);
        EXPECT_EQ(run.Chosen(), c.chosen) << c.name;
        // The scan stops at the toy chosen; the link lists it (with its signal when the report
        // that found it had one).
        ASSERT_FALSE(run.link->ToysSeen().empty()) << c.name;
        const kelvan::ToySeen& first = run.link->ToysSeen().front();
        EXPECT_EQ(first.address, c.chosen == "second" ? run.second : c.chosen) << c.name;
        if (first.rssi) {
            EXPECT_EQ(*first.rssi, first.address == kVirtualToy ? c.virtualRssi : c.secondRssi)
                << c.name;
        }
    }
}

TEST(ToyChoice, TheToyIsRememberedWhenItAcceptsThisPhone) {
    TwoToys run(-48, -60);
    EXPECT_EQ(run.link->RememberedToy(), "");
    ASSERT_EQ(run.Chosen(), kVirtualToy);
    // Being chosen is not yet being connected, and the request below needs the link up.
    for (int frame = 0; frame < 120 && !run.link->IsConnectedToToy(); ++frame)
        run.engine.StepFrames(1);
    ASSERT_TRUE(run.link->IsConnectedToToy());
    run.link->SendAuthenticationRequest(static_cast<std::uint8_t>(
        kelvan::BLECodes::AuthenticationRequestType::REQUEST_AUTHENTICATION));
    run.engine.StepSeconds(0.5);
    EXPECT_EQ(run.link->RememberedToy(), "") << "not before the toy accepts";
    // The press is the acceptance: the address is empty before it and stored after it.
    run.world->control().PressPairingButton();
    run.engine.StepSeconds(0.5);
    ASSERT_TRUE(run.link->GetIsAuthenticated());
    EXPECT_EQ(run.link->RememberedToy(), kVirtualToy);
}

// A second report updates the entry in place, so A stays at index 0. A goes from no signal to -50,
// and B keeps its -70 when a report brings none.
TEST(ToyChoice, TheListOfToysSeenKeepsEachOnceWithItsLatestSignal) {
    kelvan::ToysSeenList seen;
    seen.Seen("A", std::nullopt);
    seen.Seen("B", -70);
    seen.Seen("A", -50);
    seen.Seen("B", std::nullopt);  // a report without a signal keeps the last one
    ASSERT_EQ(seen.all().size(), 2u);
    EXPECT_EQ(seen.all()[0].address, "A");
    EXPECT_EQ(seen.all()[0].rssi, -50);
    EXPECT_EQ(seen.all()[1].rssi, -70);
}

}  // namespace
}  // namespace toylinktest
