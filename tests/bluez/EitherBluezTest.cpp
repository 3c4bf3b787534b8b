// Pairing with the toy and losing it, each case against two BlueZ doubles: the project's own
// fake and python-dbusmock's bluez5 template (which this project did not write), so the
// backend is held to what both show rather than to the quirks of one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "platform/BluetoothAdapter.h"
#include "tests/bluez/BluezDouble.h"
#include "tests/bluez/CentralHarness.h"
#include "tests/bluez/DbusmockBluez.h"
#include "tests/bluez/LinkHarness.h"
#include "tests/support/RecordingCentral.h"
#include "toylink/BLEManager.h"

namespace blueztest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A BlueZ central on a fresh double of the kind the test runs against.
class DoubleHarness : public BusHolder<std::unique_ptr<BluezDouble>>, public CentralDriver {
  public:
    // The bus is the first base, so the double is up before CentralDriver makes its central, and
    // it is still there when the central ends.
    explicit DoubleHarness(const BluezKind& kind, const DoubleOptions& options = {})
        : BusHolder<std::unique_ptr<BluezDouble>>(kind.start(options)) {}

    std::string Dump() const { return blueztest::Dump(events) + bus->Log(); }
    // The notifications the test sent, told from the toy's own by their first byte.
    std::vector<Bytes> Marked() const {
        // The size is checked first, as an empty notification has no first byte to read.
        std::vector<Bytes> mine;
        for (const auto& n : notifications)
            if (!n.empty() && n[0] == 0x7E) mine.push_back(n);
        return mine;
    }
};

// A drive command with the number in its speed and direction, which the toy simply obeys.
Bytes Numbered(int i) {
    // The low byte goes into the second place and the high byte into the last: 300 becomes 0x2C
    // and 0x01. Numbers from 0 to 65535 give distinct commands, so a lost, doubled or swapped one
    // shows when lists are compared.
    return {0x83, static_cast<std::uint8_t>(i), 0, 0, 0, static_cast<std::uint8_t>(i >> 8)};
}

// Names the test by its double, in place of the running number GoogleTest would add.
std::string KindName(const ::testing::TestParamInfo<BluezKind>& info) {
    return info.param.name;
}

const auto kBothKinds = ::testing::Values(kOwnFake, kDbusmock);

// Another program (an earlier run of the app that ended without letting go) finds the toy and
// connects it, then stops its discovery: BlueZ keeps the link, and the toy, connected, does not
// advertise any more.
bool LeaveTheToyConnected(BluezDouble& bluez) {
    // Works on the double's own connection, which stays open after this returns. The proxies made
    // here end with the function, but the bus client that asked for the link does not.
    const std::string adapter = "/org/bluez/hci0";
    const std::string device = adapter + "/dev_C0_4B_E1_70_00_01";
    auto a = sdbus::createProxy(bluez.Connection(), "org.bluez", adapter);
    // As bluetoothctl does; the template cannot start a discovery without a filter.
    a->callMethod("SetDiscoveryFilter")
        .onInterface("org.bluez.Adapter1")
        .withArguments(std::map<std::string, sdbus::Variant>{});
    a->callMethod("StartDiscovery").onInterface("org.bluez.Adapter1");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The device has no object to call until the discovery has seen it, so Connect must wait for
    // its path to show up in the tree.
    while (bluez.Tree().count(sdbus::ObjectPath(device)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto d = sdbus::createProxy(bluez.Connection(), "org.bluez", device);
    // Blocks until BlueZ has answered, so the discovery is stopped only once the link is up. A
    // failed call throws rather than returning false.
    d->callMethod("Connect").onInterface("org.bluez.Device1").withTimeout(std::chrono::seconds(20));
    a->callMethod("StopDiscovery").onInterface("org.bluez.Adapter1");
    return bluez.DeviceConnected(kToy);
}

// --------------------------------------------------------------------------- Pairing

class PairingOnEitherBluez : public ::testing::TestWithParam<BluezKind> {};

TEST_P(PairingOnEitherBluez, FindsTheToyByNameConnectsAndReportsEachCharacteristicOnce) {
    DoubleHarness h(GetParam());
    ASSERT_TRUE(h.ConnectToy(false)) << h.Dump();
    // ConnectToy returns at the first sight of the write characteristic. The extra time lets a
    // second report come in, which the counts below would catch.
    h.PumpFor(0.2);
    EXPECT_EQ(h.Count("connected " + kToy), 1) << h.Dump();
    EXPECT_EQ(h.Count("characteristic " + kService + " " + kNotify), 1) << h.Dump();
    EXPECT_EQ(h.Count("characteristic " + kService + " " + kWrite), 1) << h.Dump();
    // IndexOf gives the end for a missing line. The counts above have shown that both are there,
    // so this compares real positions.
    EXPECT_LT(h.IndexOf("connected " + kToy),
              h.IndexOf("characteristic " + kService + " " + kWrite))
        << "connected before the characteristics";
    EXPECT_TRUE(h.bus->DeviceConnected(kToy));
}

TEST_P(PairingOnEitherBluez, TakesOverAToyThatAnEarlierRunLeftConnected) {
    DoubleHarness h(GetParam());
    ASSERT_TRUE(LeaveTheToyConnected(*h.bus)) << h.Dump();
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    // ConnectToy only asks for the subscription. A notification sent before BlueZ has it switched
    // on could be lost, so the test waits for that state first.
    ASSERT_TRUE(h.Pump([&] { return h.bus->Notifying(kNotify); })) << h.Dump();
    h.bus->Notify({{0x7E, 5}});
    ASSERT_TRUE(h.Pump([&] { return !h.Marked().empty(); })) << h.Dump();
    EXPECT_EQ(h.Marked(), (std::vector<Bytes>{{0x7E, 5}}));
}

TEST_P(PairingOnEitherBluez, NotificationsArriveWholeAndInOrderOnceSubscribed) {
    DoubleHarness h(GetParam());
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    ASSERT_TRUE(h.Pump([&] { return h.bus->Notifying(kNotify); })) << h.Dump();
    // Numbered over two bytes because 300 values do not fit in one: the last is 299, sent as 1 and
    // 43.
    std::vector<Bytes> sent;
    for (int i = 0; i < 300; ++i)
        sent.push_back({0x7E, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)});
    // Filled up from 3 bytes to 20, the most a notification carries at the default ATT MTU of 23,
    // to show that a long one is not cut.
    sent.back().resize(20, 0xAB);
    h.bus->Notify(sent);
    // At least as many, not exactly: a doubled notification then fails the comparison below, with
    // both lists shown, rather than running into the deadline.
    ASSERT_TRUE(h.Pump([&] { return h.Marked().size() >= sent.size(); }))
        << h.Marked().size() << "\n"
        << h.Dump();
    EXPECT_EQ(h.Marked(), sent);
}

TEST_P(PairingOnEitherBluez, NotificationsStopAfterUnsubscribing) {
    DoubleHarness h(GetParam());
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    ASSERT_TRUE(h.Pump([&] { return h.bus->Notifying(kNotify); })) << h.Dump();
    h.central->UnSubscribeCharacteristic(kToy, kService, kNotify);
    // Unsubscribing takes effect in BlueZ a little later. Sending before that could deliver the
    // value rightly and fail the test.
    ASSERT_TRUE(h.Pump([&] { return !h.bus->Notifying(kNotify); })) << "BlueZ stops them";
    h.bus->Notify({{0x7E, 1}});
    h.PumpFor(0.3);
    EXPECT_TRUE(h.Marked().empty());
}

TEST_P(PairingOnEitherBluez, AFailingWriteIsReportedAndNotCompleted) {
    DoubleHarness h(GetParam());
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    h.bus->FailWrites(true);
    // With a response asked for, so that the toy's side has a failure to send back.
    h.Write(kToy, Numbered(1), true);
    ASSERT_TRUE(h.PumpUntilSeen("error Failed to write characteristic")) << h.Dump();
    // The error alone does not prove the second half of the test: a completion could still follow
    // it, and written would count it.
    h.PumpFor(0.1);
    EXPECT_EQ(h.written, 0);
}

TEST_P(PairingOnEitherBluez, WithTheAdapterOffStartsOnlyOnceBluetoothIsSwitchedOn) {
    DoubleHarness h(GetParam(), {.radioOff = true});
    h.Initialize();
    ASSERT_TRUE(h.PumpUntilSeen("error Bluetooth LE Not Enabled")) << h.Dump();
    EXPECT_FALSE(h.Saw("initialized"));
    // PowerOn is a request. IsPowered turns true only when the adapter's change has come back
    // through the queue, so the test pumps for it.
    h.central->PowerOn();
    ASSERT_TRUE(h.Pump([&] { return h.central->IsPowered(); })) << "Powered follows the switch";
    // ConnectToy initializes a second time, and its waits should see only what that attempt
    // reports.
    h.events.clear();
    EXPECT_TRUE(h.ConnectToy()) << h.Dump();
}

INSTANTIATE_TEST_SUITE_P(Bluez, PairingOnEitherBluez, kBothKinds, KindName);

// --------------------------------------------------------------------------- Writes

struct WritePath {
    // The way a write may take: through a socket acquired from BlueZ when it offers one, or else
    // by a WriteValue call for each write.
    const char* name;
    bool acquireOffered;
};

// GoogleTest finds this through the argument's namespace and prints the name in failures instead
// of the struct's raw bytes.
void PrintTo(const WritePath& path, std::ostream* out) {
    *out << path.name;
}

class WritesOnEitherBluez : public ::testing::TestWithParam<std::tuple<BluezKind, WritePath>> {
  protected:
    // The offer is set before connecting, so the whole connection runs under one setting. A failed
    // ASSERT here keeps the test's body from running. The last line throws away what was written
    // while connecting, which the test did not send.
    void SetUp() override {
        h.bus->OfferAcquireWrite(std::get<1>(GetParam()).acquireOffered);
        ASSERT_TRUE(h.ConnectToy()) << h.Dump();
        h.bus->TakeWritten();
    }
    // Writes the numbered commands and waits until each has reached the toy.
    void ExpectWrittenAndArrived(int from, int count) {
        // Checks two things that can come apart: the central's completions, counted in written,
        // and the values the double received.
        std::vector<Bytes> sent;
        // The counter runs on through the test. After a first call with 5 commands, a second one
        // starts at 5 and waits for 10.
        const int before = h.written;
        for (int i = from; i < from + count; ++i) {
            sent.push_back(Numbered(i));
            h.Write(kToy, sent.back());
        }
        ASSERT_TRUE(h.Pump([&] { return h.written == before + count; })) << h.written << "\n"
                                                                         << h.Dump();
        // TakeWritten may hand over the values in parts, as they arrive, so they are gathered over
        // several rounds before being compared.
        std::vector<Bytes> arrived;
        ASSERT_TRUE(h.Pump([&] {
            for (auto& w : h.bus->TakeWritten())
                arrived.push_back(std::move(w));
            return arrived.size() >= sent.size();
        })) << arrived.size();
        EXPECT_EQ(arrived, sent);
        // Without this a fallback to WriteValue would go unnoticed, since the values arrive either
        // way.
        EXPECT_EQ(h.bus->WriteAcquired(kWrite), std::get<1>(GetParam()).acquireOffered)
            << "the path the writes took";
        EXPECT_FALSE(h.Saw("error Failed to write characteristic")) << h.Dump();
    }

    // GoogleTest sets the parameter before it makes the fixture, so GetParam can already be used
    // in a member's initializer.
    DoubleHarness h{std::get<0>(GetParam())};
};

TEST_P(WritesOnEitherBluez, ReachTheToyOnceEachInOrder) {
    ExpectWrittenAndArrived(0, 200);
}

TEST_P(WritesOnEitherBluez, GoOutAgainOnceTheToyIsBackAfterALoss) {
    ExpectWrittenAndArrived(0, 5);
    h.bus->ToyOff();
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << h.Dump();
    EXPECT_FALSE(h.bus->WriteAcquired(kWrite)) << "the socket ends with the link";
    h.bus->ToyOn();
    // PumpUntilSeen looks through the whole list. With the first connection's lines still in it,
    // ConnectToy would not wait for the new one.
    h.events.clear();
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    // Numbers 5 to 9, so a command from before the loss that went out late would be told from
    // these.
    ExpectWrittenAndArrived(5, 5);
}

INSTANTIATE_TEST_SUITE_P(Bluez, WritesOnEitherBluez,
                         ::testing::Combine(kBothKinds,
                                            ::testing::Values(WritePath{"AcquiredSocket", true},
                                                              WritePath{"WriteValue", false})),
                         [](const auto& info) {
                             // Both parts of the name are needed, as each double runs with both
                             // paths and test names must differ.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// --------------------------------------------------------------------------- Losing the toy

class LossOnEitherBluez : public ::testing::TestWithParam<BluezKind> {};

TEST_P(LossOnEitherBluez, TheToySwitchedOffDropsTheLinkOnceAndBluezLetsItGo) {
    DoubleHarness h(GetParam());
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    h.bus->ToyOff();
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << h.Dump();
    // Time for a second report of the same loss to come in before they are counted.
    h.PumpFor(0.2);
    EXPECT_EQ(h.Count("disconnected " + kToy), 1) << h.Dump();
    EXPECT_FALSE(h.bus->DeviceConnected(kToy));
    EXPECT_FALSE(h.Saw("error Bluetooth LE Powered Off")) << "the radio is still on";
}

TEST_P(LossOnEitherBluez, TheToyBackOnIsFoundConnectedAndHeardAgain) {
    DoubleHarness h(GetParam());
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    h.bus->ToyOff();
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << h.Dump();
    h.bus->ToyOn();
    h.events.clear();
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    ASSERT_TRUE(h.Pump([&] { return h.bus->Notifying(kNotify); })) << h.Dump();
    // Drops what the first connection delivered, so the marked value below can only have come over
    // the new subscription.
    h.notifications.clear();
    h.bus->Notify({{0x7E, 7}});
    ASSERT_TRUE(h.Pump([&] { return !h.Marked().empty(); })) << h.Dump();
    EXPECT_EQ(h.Marked(), (std::vector<Bytes>{{0x7E, 7}}));
    // Clears out what connecting wrote, so the one command sent next is all the double should
    // hold.
    h.bus->TakeWritten();
    h.Write(kToy, Numbered(9));
    // Nothing was written through this harness before, so 1 means that this write has completed.
    // Its arrival at the toy is awaited separately.
    ASSERT_TRUE(h.Pump([&] { return h.written == 1; })) << h.Dump();
    std::vector<Bytes> arrived;
    ASSERT_TRUE(h.Pump([&] {
        for (auto& w : h.bus->TakeWritten())
            arrived.push_back(std::move(w));
        return !arrived.empty();
    }));
    EXPECT_EQ(arrived, std::vector<Bytes>{Numbered(9)});
}

// BlueZ keeps a device it has seen for a while after it went quiet (and a bonded one for good),
// without a signal strength until a discovery sees it again: such a toy is not in range.
TEST_P(LossOnEitherBluez, ASwitchedOffToyThatBluezStillKeepsIsFoundOnlyOnceItIsOnAgain) {
    DoubleHarness h(GetParam());
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    h.bus->ToyOff();
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << h.Dump();
    // The list still holds the "found" line from the first connection, which would fail the check
    // below.
    h.events.clear();
    h.Scan();
    // The fake reports what it sees once a second.
    h.PumpFor(1.5);
    EXPECT_FALSE(h.Saw("found " + kToy + " Kelvan")) << h.Dump();
    // The same scan goes on: the central has to notice the toy's return by itself, without being
    // asked to scan again.
    h.bus->ToyOn();
    EXPECT_TRUE(h.PumpUntilSeen("found " + kToy + " Kelvan")) << h.Dump();
}

TEST_P(LossOnEitherBluez, AToyThatIsOffIsGivenUpThroughTheDisconnectedCallback) {
    DoubleHarness h(GetParam());
    h.Initialize();
    ASSERT_TRUE(h.PumpUntilSeen("initialized")) << h.Dump();
    h.Scan();
    ASSERT_TRUE(h.PumpUntilSeen("found " + kToy + " Kelvan")) << h.Dump();
    h.central->StopScan();
    // Switched off between being found and being connected, so the central has a known address
    // that no longer answers.
    h.bus->ToyOff();
    h.Connect(kToy);
    // Twice the usual deadline, as giving up on a silent device takes longer than hearing from one
    // that answers.
    EXPECT_TRUE(h.PumpUntilSeen("disconnected " + kToy, 20.0)) << h.Dump();
    EXPECT_FALSE(h.Saw("connected " + kToy));
}

TEST_P(LossOnEitherBluez, ADropBeforeTheServicesResolveIsReportedOnce) {
    DoubleHarness h(GetParam());
    // Holds the connection at the point between "connected" and the first characteristic.
    // ConnectToy waits for a characteristic and would fail here, so the steps are spelled out.
    h.bus->ResolveServices(false);
    h.Initialize();
    ASSERT_TRUE(h.PumpUntilSeen("initialized")) << h.Dump();
    h.Scan();
    ASSERT_TRUE(h.PumpUntilSeen("found " + kToy + " Kelvan")) << h.Dump();
    h.central->StopScan();
    h.Connect(kToy);
    ASSERT_TRUE(h.PumpUntilSeen("connected " + kToy)) << h.Dump();
    h.bus->ToyOff();
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << h.Dump();
    h.PumpFor(0.2);
    EXPECT_EQ(h.Count("disconnected " + kToy), 1) << h.Dump();
    EXPECT_FALSE(h.Saw("characteristic " + kService + " " + kWrite)) << h.Dump();
}

TEST_P(LossOnEitherBluez, ADisconnectTheAppAskedForCompletesThroughItsOwnCallbackOnly) {
    DoubleHarness h(GetParam());
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    // The address comes back through a callback of its own, logged as "closed" so that it cannot
    // be mistaken for a loss.
    h.central->DisconnectPeripheral(
        kToy, [&](const std::string& a) { h.events.push_back("closed " + a); });
    ASSERT_TRUE(h.PumpUntilSeen("closed " + kToy)) << h.Dump();
    // Leaves time for the disconnected callback given to Connect, which must stay silent when the
    // app itself ended the link.
    h.PumpFor(0.2);
    EXPECT_FALSE(h.Saw("disconnected " + kToy)) << h.Dump();
    EXPECT_FALSE(h.bus->DeviceConnected(kToy)) << "BlueZ lets the toy go";
}

// One way for the radio to go away, applied to a running double once the toy is connected.
struct RadioLoss {
    const char* name;
    std::function<void(BluezDouble&)> lose;
};

void PrintTo(const RadioLoss& c, std::ostream* out) {
    *out << c.name;
}

class RadioLossOnEitherBluez : public ::testing::TestWithParam<std::tuple<BluezKind, RadioLoss>> {};

// Whatever takes the radio away, the app hears of the radio first and of the drop once.
TEST_P(RadioLossOnEitherBluez, ReportsPoweredOffThenDropsTheLinkOnce) {
    DoubleHarness h(std::get<0>(GetParam()));
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    std::get<1>(GetParam()).lose(*h.bus);
    // Waits for the later of the two reports. The powered-off line must be in the list by then, so
    // it is checked without more pumping.
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << h.Dump();
    ASSERT_TRUE(h.Saw("error Bluetooth LE Powered Off")) << h.Dump();
    EXPECT_LT(h.IndexOf("error Bluetooth LE Powered Off"), h.IndexOf("disconnected " + kToy))
        << h.Dump();
    h.PumpFor(0.2);
    EXPECT_EQ(h.Count("disconnected " + kToy), 1) << h.Dump();
    EXPECT_FALSE(h.central->IsPowered());
}

INSTANTIATE_TEST_SUITE_P(
    Bluez, RadioLossOnEitherBluez,
    ::testing::Combine(
        kBothKinds,
        ::testing::Values(RadioLoss{"RadioOff", [](BluezDouble& b) { b.SetRadio(false); }},
                          RadioLoss{"AdapterUnplugged", [](BluezDouble& b) { b.RemoveAdapter(); }},
                          RadioLoss{"BluezGone", [](BluezDouble& b) { b.StopBluez(); }})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// bluetoothd restarted: the app starts over on what the new one shows, which has the adapter
// only a moment after it owns its name.
TEST_P(LossOnEitherBluez, BluezBackAfterARestartFindsAndConnectsTheToyAgain) {
    DoubleHarness h(GetParam());
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    h.bus->StopBluez();
    // The loss has to be seen before the new service starts, so that the restart is not met with
    // the old link still in the central's books.
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << h.Dump();
    h.bus->StartBluez();
    // Waits for the adapter as well as the service: initializing before it is there would report
    // an error instead of "initialized".
    ASSERT_TRUE(h.Pump([&] { return h.central->IsPowered(); })) << h.Dump();
    h.events.clear();
    h.notifications.clear();
    ASSERT_TRUE(h.ConnectToy()) << h.Dump();
    ASSERT_TRUE(h.Pump([&] { return h.bus->Notifying(kNotify); })) << h.Dump();
    h.bus->Notify({{0x7E, 3}});
    ASSERT_TRUE(h.Pump([&] { return !h.Marked().empty(); })) << h.Dump();
    EXPECT_EQ(h.Marked(), (std::vector<Bytes>{{0x7E, 3}}));
}

INSTANTIATE_TEST_SUITE_P(Bluez, LossOnEitherBluez, kBothKinds, KindName);

// --------------------------------------------------------------------------- The link

// The app's link to the toy (BLEManager) over a BlueZ central on a double.
class LinkOnEitherBluez : public ::testing::TestWithParam<BluezKind> {
  protected:
    // The central is provided before the BLEManager component is added, so the link finds it
    // there. The callbacks are set before the first frame, so no change of state is missed.
    LinkOnEitherBluez() : bus(GetParam().start({})) {
        recorder = &ProvideBluezCentral(engine);
        link = &engine.CreateObject("BLEManager").AddComponent<kelvan::BLEManager>();
        link->ToyDisconnectedCallback = [this] { ++toysLost; };
        (void)link->OnBLEStatusChanged.Subscribe([this](bool up) { statuses.push_back(up); });
        engine.StepFrames(1);
    }

    // Runs the engine's frames, where CentralDriver's Pump runs only the queue: the link is a
    // component and moves on with the frames.
    bool Until(const std::function<bool()>& done) { return FramesUntil(engine, done); }
    // Scanning waits until the link reports the hardware as on. The tests that lose the radio or
    // start again call this a second time on the same link.
    void StartAndScan() {
        link->StartBLE();
        ASSERT_TRUE(Until([&] { return link->BLEIsOn() == kelvan::BLE_HW_STATE::BLE_HW_ON; }))
            << bus->Log();
        link->StartScanningForToy();
    }
    // False when the platform has no adapter object, so a wait on it runs to its deadline rather
    // than reading through null.
    bool BluetoothSwitchedOn() {
        const auto* adapter = engine.platform().Get<platform::BluetoothAdapter>();
        return adapter && adapter->IsBluetoothEnabled();
    }

    // Declared before the engine and so destroyed after it: the central inside the engine still
    // has its bus while it shuts down.
    std::unique_ptr<BluezDouble> bus;
    engine::Engine engine;
    testsupport::RecordingCentral* recorder = nullptr;
    kelvan::BLEManager* link = nullptr;
    int toysLost = 0;
    std::vector<bool> statuses;
};

TEST_P(LinkOnEitherBluez, ComesUpWithTheToyAndGoesDownOnceWhenItIsSwitchedOff) {
    StartAndScan();
    ASSERT_TRUE(Until([&] { return link->IsConnectedToToy(); })) << bus->Log();
    EXPECT_EQ(link->GetMACID(), kToy);
    EXPECT_EQ(statuses, std::vector<bool>{true});
    bus->ToyOff();
    ASSERT_TRUE(Until([&] { return !link->IsConnectedToToy(); })) << bus->Log();
    // The status event may come after IsConnectedToToy has changed, so the list is waited for on
    // its own before it is compared.
    ASSERT_TRUE(Until([&] { return statuses.size() >= 2; }));
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
    EXPECT_EQ(toysLost, 1);
}

TEST_P(LinkOnEitherBluez, TheRadioGoneWhileConnectingLetsANewScanBringTheToyUpLater) {
    // Without resolved services BlueZ has the device connected while the link is not yet up, which
    // is the state this test needs to cut into.
    bus->ResolveServices(false);
    StartAndScan();
    ASSERT_TRUE(Until([&] { return bus->DeviceConnected(kToy); })) << bus->Log();
    ASSERT_FALSE(link->IsConnectedToToy());
    bus->SetRadio(false);
    ASSERT_TRUE(Until([&] { return !statuses.empty(); })) << "the connection is lost";
    // A single false with no true before it: the failed attempt is reported as a status, but the
    // lost-toy callback is kept for a toy that was up.
    EXPECT_EQ(statuses, std::vector<bool>{false});
    EXPECT_EQ(toysLost, 0) << "no toy was up";

    bus->ResolveServices(true);
    bus->SetRadio(true);
    // The adapter's change must have reached the platform before scanning starts again, or the new
    // start would still find Bluetooth off.
    ASSERT_TRUE(Until([&] { return BluetoothSwitchedOn(); })) << bus->Log();
    StartAndScan();
    EXPECT_TRUE(Until([&] { return link->IsConnectedToToy(); })) << bus->Log();
}

TEST_P(LinkOnEitherBluez, GivingUpWhileConnectingLetsTheToyGoSoANewScanFindsIt) {
    bus->ResolveServices(false);
    StartAndScan();
    ASSERT_TRUE(Until([&] { return bus->DeviceConnected(kToy); })) << bus->Log();
    // Given up with the device already connected in BlueZ. If that link stayed, the toy would not
    // advertise and the next scan could not find it.
    link->CancelConnection();
    EXPECT_TRUE(Until([&] { return !bus->DeviceConnected(kToy); })) << "BlueZ lets the toy go";
    EXPECT_TRUE(statuses.empty()) << "giving up is no loss";
    // Allowed again only after the toy was let go, so the abandoned attempt cannot complete and
    // pass for the new one.
    bus->ResolveServices(true);
    link->StartScanningForToy();
    EXPECT_TRUE(Until([&] { return link->IsConnectedToToy(); })) << bus->Log();
}

INSTANTIATE_TEST_SUITE_P(Bluez, LinkOnEitherBluez, kBothKinds, KindName);

// --------------------------------------------------------------------------- The mock alone

// What only python-dbusmock's template does: a device leaving BlueZ's tree while connected,
// and a device BlueZ has bonded with.
TEST(DbusmockBluezOnly, AToyForgottenWhileConnectedDropsTheLinkOnce) {
    // Made before the driver, whose central connects to the bus as it is constructed, and
    // destroyed after it.
    BusHolder<DbusmockBluez> mock(DbusmockBluez::Options{});
    CentralDriver h;
    ASSERT_TRUE(h.ConnectToy()) << mock.bus.Log();
    mock.bus.ForgetToy();
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << mock.bus.Log();
    h.PumpFor(0.2);
    EXPECT_EQ(h.Count("disconnected " + kToy), 1);
    // The device's objects are gone from the tree by now. A write to it must end in an error, not
    // in silence.
    h.Write(kToy, Numbered(1));
    EXPECT_TRUE(h.PumpUntilSeen("error Failed to write characteristic"));
}

TEST(DbusmockBluezOnly, ABondedToyIsFoundAndConnectedLikeAnyOther) {
    // The bond is made while the toy is put into the mock, so the central meets a device that is
    // already paired.
    BusHolder<DbusmockBluez> mock(DbusmockBluez::Options{.paired = true});
    CentralDriver h;
    ASSERT_TRUE(h.ConnectToy()) << mock.bus.Log();
    ASSERT_TRUE(h.Pump([&] { return mock.bus.Notifying(kNotify); })) << mock.bus.Log();
}

}  // namespace
}  // namespace blueztest
