// Writes without response that the app's thread starts itself, once the link's write lane is
// open, and those it hands to the bus thread (behind a full lane, with a response, before the
// lane opens) must reach the toy once each and in the order written; after the link is gone,
// a write is refused with the usual error and reaches nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/bluez/CentralHarness.h"
#include "tests/bluez/WritePaths.h"

namespace blueztest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Where the two first differ; the length of the shorter when one starts the other.
std::size_t FirstDifference(const std::vector<Bytes>& a, const std::vector<Bytes>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// Connected, with one write done and its completion seen, so that the lane is open.
class BluezWriteOrder : public ::testing::TestWithParam<WritePath> {
  protected:
    void SetUp() override {
        OfferWritePath(h.bus, GetParam());
        ASSERT_TRUE(h.ConnectToy()) << Dump(h.events);
        h.Write(kToy, Numbered(0));
        ASSERT_TRUE(h.Pump([&] { return h.written == 1; })) << Dump(h.events);
        h.PumpFor(0.05);
        h.bus.TakeReceived();
        h.written = 0;
    }
    std::vector<Bytes> Arrived(std::size_t count) {
        std::vector<Bytes> arrived;
        h.Pump([&] {
            for (auto& r : h.bus.TakeReceived())
                arrived.push_back(r.bytes);
            return arrived.size() >= count;
        });
        h.PumpFor(0.05);
        for (auto& r : h.bus.TakeReceived())
            arrived.push_back(r.bytes);
        return arrived;
    }
    CentralHarness h;
};

TEST_P(BluezWriteOrder, HoldsAcrossTheShortWayAFullLaneAndWritesWithResponse) {
    // Bursts longer than the calls the lane lets wait for a reply, with pauses in which the bus
    // thread catches up and the lane opens again, and now and then a write with a response
    // (not beside a socket: that one goes through WriteValue, another way to the toy, so BlueZ
    // keeps no order across the two).
    const bool mixRequests = !GetParam().acquireOffered;
    std::vector<Bytes> sent;
    for (int i = 1; i <= 600; ++i) {
        sent.push_back(Numbered(i));
        // Right after a pause, when the lane is open.
        const bool request = mixRequests && i % 50 == 1;
        h.Write(kToy, sent.back(), request);
        if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
        if (i % 150 == 0) h.PumpFor(0.02);
    }
    ASSERT_TRUE(h.Pump([&] { return h.written == 600; }, 20.0)) << h.written << "\n"
                                                                << Dump(h.events);
    const std::vector<Bytes> arrived = Arrived(sent.size());
    EXPECT_EQ(arrived.size(), sent.size());
    EXPECT_EQ(FirstDifference(arrived, sent), sent.size()) << "the first write out of order";
    EXPECT_FALSE(h.Saw("error Failed to write characteristic")) << Dump(h.events);
}

TEST_P(BluezWriteOrder, AWriteAfterTheToyDroppedTheLinkIsRefusedAndReachesNothing) {
    h.bus.Toy("power_off");
    for (int i = 0; i < 1000 && h.bus.DeviceConnected(kToy); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(h.bus.DeviceConnected(kToy));
    // Before the app has heard of the drop: the lane it holds belongs to a link that is gone.
    h.Write(kToy, Numbered(5));
    ASSERT_TRUE(h.PumpUntilSeen("error Failed to write characteristic")) << Dump(h.events);
    ASSERT_TRUE(h.PumpUntilSeen("disconnected " + kToy)) << Dump(h.events);
    h.Write(kToy, Numbered(6));
    ASSERT_TRUE(h.Pump([&] { return h.Count("error Failed to write characteristic") == 2; }))
        << Dump(h.events);
    h.PumpFor(0.1);
    EXPECT_EQ(h.written, 0);
    EXPECT_TRUE(h.bus.TakeReceived().empty());
}

TEST_P(BluezWriteOrder, AWriteAfterTheAppClosedTheLinkIsRefusedAndReachesNothing) {
    h.central->DisconnectPeripheral(kToy,
                                    [&](const std::string&) { h.events.push_back("closed"); });
    h.Write(kToy, Numbered(8));
    ASSERT_TRUE(h.PumpUntilSeen("error Failed to write characteristic")) << Dump(h.events);
    ASSERT_TRUE(h.PumpUntilSeen("closed"));
    h.PumpFor(0.1);
    EXPECT_EQ(h.written, 0);
    EXPECT_TRUE(h.bus.TakeReceived().empty());
}

TEST_P(BluezWriteOrder, WritesTakeTheShortWayAgainOnTheNextLink) {
    h.central->DisconnectPeripheral(kToy,
                                    [&](const std::string&) { h.events.push_back("closed"); });
    ASSERT_TRUE(h.PumpUntilSeen("closed"));
    h.Connect(kToy);
    ASSERT_TRUE(h.Pump([&] { return h.Count("characteristic " + kService + " " + kWrite) == 2; }))
        << Dump(h.events);
    h.bus.TakeReceived();
    std::vector<Bytes> sent;
    for (int i = 10; i < 60; ++i) {
        sent.push_back(Numbered(i));
        h.Write(kToy, sent.back());
        // The completion of the first brings the new link's lane.
        if (i == 10) {
            ASSERT_TRUE(h.Pump([&] { return h.written == 1; })) << Dump(h.events);
        }
    }
    ASSERT_TRUE(h.Pump([&] { return h.written == 50; })) << h.written << "\n" << Dump(h.events);
    EXPECT_EQ(Arrived(sent.size()), sent);
}

INSTANTIATE_TEST_SUITE_P(Paths, BluezWriteOrder, BothWritePaths(), WritePathName);

}  // namespace
}  // namespace blueztest
