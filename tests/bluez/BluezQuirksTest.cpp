// The central against what real BlueZ does and a simpler fake would hide: services that resolve
// after the connect, radios that go off in either order, adapters that vanish and return,
// AlreadyConnected, write requests that wait for the toy's response, and the MTU.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/bluez/CentralHarness.h"

namespace blueztest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Started, found and connected, with the services left unresolved.
bool ConnectWithoutServices(CentralHarness& h) {
    h.bus.ResolveServicesAfter(-1);
    h.Initialize();
    if (!h.PumpUntilSeen("initialized")) return false;
    h.Scan();
    if (!h.PumpUntilSeen("found " + kToy + " Kelvan")) return false;
    h.central->StopScan();
    h.Connect(kToy);
    return h.PumpUntilSeen("connected " + kToy);
}

const std::string kPoweredOff = "error Bluetooth LE Powered Off";
const std::string kDropped = "disconnected " + kToy;
const std::string kWriteCharacteristic = "characteristic " + kService + " " + kWrite;

// --------------------------------------------------------------------------- Services

TEST(BluezQuirks, ServicesThatResolveAfterTheConnectAreReportedOnceTheyDo) {
    CentralHarness h;
    ASSERT_TRUE(ConnectWithoutServices(h)) << Dump(h.events);
    h.PumpFor(0.3);
    EXPECT_FALSE(h.Saw(kWriteCharacteristic)) << "nothing to report before they resolve";
    EXPECT_TRUE(h.bus.DeviceConnected(kToy));
    h.bus.ResolveServicesAfter(0);
    ASSERT_TRUE(h.PumpUntilSeen(kWriteCharacteristic)) << Dump(h.events);
    EXPECT_EQ(h.Count("characteristic " + kService + " " + kNotify), 1);
    EXPECT_EQ(h.Count("connected " + kToy), 1);
}

TEST(BluezQuirks, ConnectingAToyThatIsConnectedAlreadyReportsItAgain) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy(false)) << Dump(h.events);
    h.events.clear();
    h.Connect(kToy);  // BlueZ answers AlreadyConnected
    ASSERT_TRUE(h.PumpUntilSeen(kWriteCharacteristic)) << Dump(h.events);
    EXPECT_TRUE(h.Saw("connected " + kToy));
    h.PumpFor(0.2);
    EXPECT_FALSE(h.Saw(kDropped)) << Dump(h.events);
}

TEST(BluezQuirks, EveryCharacteristicShowsTheMtuOfTheLink) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy(false)) << Dump(h.events);
    int characteristics = 0;
    for (auto& [path, interfaces] : h.bus.ManagedObjects()) {
        const auto c = interfaces.find("org.bluez.GattCharacteristic1");
        if (c == interfaces.end()) continue;
        ++characteristics;
        const auto mtu = c->second.find("MTU");
        ASSERT_NE(mtu, c->second.end()) << path;
        ASSERT_TRUE(mtu->second.containsValueOfType<std::uint16_t>()) << path;
        EXPECT_GT(mtu->second.get<std::uint16_t>(), 23) << "more than the least ATT MTU";
    }
    EXPECT_GE(characteristics, 2);
}

// --------------------------------------------------------------------------- The radio

class RadioOffWhileConnecting : public ::testing::TestWithParam<const char*> {};

// Whichever BlueZ reports first, the central reports the radio off before the drop, once each.
TEST_P(RadioOffWhileConnecting, ReportsPoweredOffThenTheDropOnce) {
    CentralHarness h;
    h.bus.SetRadioOffOrder(GetParam());
    ASSERT_TRUE(ConnectWithoutServices(h)) << Dump(h.events);
    h.bus.SetRadio(false);
    ASSERT_TRUE(h.PumpUntilSeen(kDropped)) << Dump(h.events);
    EXPECT_LT(h.IndexOf(kPoweredOff), h.IndexOf(kDropped)) << Dump(h.events);
    h.PumpFor(0.2);
    EXPECT_EQ(h.Count(kPoweredOff), 1);
    EXPECT_EQ(h.Count(kDropped), 1);
    EXPECT_FALSE(h.bus.DeviceConnected(kToy));
}

INSTANTIATE_TEST_SUITE_P(Orders, RadioOffWhileConnecting,
                         ::testing::Values("links-first", "powered-first"), [](const auto& info) {
                             return std::string(info.param) == "links-first" ? "LinksFirst"
                                                                             : "PoweredFirst";
                         });

TEST(BluezQuirks, AnAdapterUnpluggedWhileConnectingIsARadioOffAndComesBackWhenPluggedIn) {
    CentralHarness h;
    ASSERT_TRUE(ConnectWithoutServices(h)) << Dump(h.events);
    h.bus.RemoveAdapter();
    ASSERT_TRUE(h.PumpUntilSeen(kDropped)) << Dump(h.events);
    EXPECT_LT(h.IndexOf(kPoweredOff), h.IndexOf(kDropped)) << Dump(h.events);
    EXPECT_FALSE(h.central->IsPowered());
    h.events.clear();
    h.Initialize();
    ASSERT_TRUE(h.PumpUntilSeen("error Bluetooth LE Not Enabled")) << "no adapter, no start";

    h.bus.RestoreAdapter();
    ASSERT_TRUE(h.Pump([&] { return h.central->IsPowered(); }));
    h.bus.ResolveServicesAfter(0);
    h.events.clear();
    EXPECT_TRUE(h.ConnectToy()) << Dump(h.events);
}

// --------------------------------------------------------------------------- Write types

struct WriteTypeCase {
    const char* name;
    bool withResponse;
    int writtenWhileResponsesHeld;
};

void PrintTo(const WriteTypeCase& c, std::ostream* out) {
    *out << c.name;
}

class WriteTypes : public ::testing::TestWithParam<WriteTypeCase> {};

// A request is answered once the toy's write response came; a command is done once sent.
TEST_P(WriteTypes, CompleteWhenBluezAnswersThem) {
    CentralHarness h;
    h.bus.control()
        .callMethod("OfferAcquireWrite")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(false);
    ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
    h.bus.TakeReceived();
    h.bus.HoldWriteResponses(true);
    const Bytes packet{0x83, 1, 0, 0, 0, 2};
    h.Write(kToy, packet, GetParam().withResponse);
    std::vector<Bytes> arrived;
    ASSERT_TRUE(h.Pump([&] {
        for (auto& r : h.bus.TakeReceived())
            arrived.push_back(r.bytes);
        return !arrived.empty();
    }));
    EXPECT_EQ(arrived, std::vector<Bytes>{packet}) << "the toy has it either way";
    h.PumpFor(0.2);
    EXPECT_EQ(h.written, GetParam().writtenWhileResponsesHeld);
    h.bus.HoldWriteResponses(false);
    EXPECT_TRUE(h.Pump([&] { return h.written == 1; }));
    EXPECT_FALSE(h.Saw("error Failed to write characteristic")) << Dump(h.events);
}

INSTANTIATE_TEST_SUITE_P(Types, WriteTypes,
                         ::testing::Values(WriteTypeCase{"Request", true, 0},
                                           WriteTypeCase{"Command", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BluezQuirks, AWriteRequestCutOffByTheToyGoingAwayFails) {
    CentralHarness h;
    ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
    h.bus.TakeReceived();
    h.bus.HoldWriteResponses(true);
    h.Write(kToy, {0x83, 1, 0, 0, 0, 2}, true);
    ASSERT_TRUE(h.Pump([&] { return !h.bus.TakeReceived().empty(); }));
    h.bus.Toy("power_off");
    EXPECT_TRUE(h.PumpUntilSeen("error Failed to write characteristic")) << Dump(h.events);
    EXPECT_EQ(h.written, 0);
}

}  // namespace
}  // namespace blueztest
