// What a listener on the world hears of the app's packets: each one once, at the moment it
// reaches the toy, which is not the moment it was written.
#include <gtest/gtest.h>

#include <vector>

#include "sim/VirtualWorld.h"
#include "tests/sim/ToyHarness.h"

namespace simtest {
namespace {

struct Heard {
    Bytes bytes;
    double at;
};

struct Arrivals : ::testing::Test {
    ToyHarness toy;
    std::vector<Heard> heard;

    void SetUp() override {
        toy.Connect();
        toy.world.ListenToArrivals([this](std::span<const std::uint8_t> packet, double at) {
            heard.push_back({Bytes(packet.begin(), packet.end()), at});
        });
    }
};

TEST_F(Arrivals, EachPacketIsHeardOnceWhenItReachesTheToyInArrivalOrder) {
    const double now = toy.world.now();
    toy.world.WriteToToy({0x50, 0x8D}, now + 0.030);
    toy.world.WriteToToy({0x83, 0x3C, 0, 0, 0, 0x21}, now + 0.010);
    toy.world.Step(0.005);
    EXPECT_TRUE(heard.empty()) << "nothing has reached the toy yet";
    toy.world.Step(0.100);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].bytes, (Bytes{0x83, 0x3C, 0, 0, 0, 0x21}));
    EXPECT_NEAR(heard[0].at, now + 0.010, 1e-9);
    EXPECT_EQ(heard[1].bytes, (Bytes{0x50, 0x8D}));
    EXPECT_NEAR(heard[1].at, now + 0.030, 1e-9);
}

TEST_F(Arrivals, APacketOnALinkThatWentDownBeforeItArrivedIsNeverHeard) {
    toy.world.WriteToToy({0x50, 0x8D}, toy.world.now() + 0.010);
    toy.world.DisconnectToy();
    toy.world.WriteToToy({0x50, 0x8D}, toy.world.now());
    toy.world.Step(0.100);
    EXPECT_TRUE(heard.empty());
}

TEST_F(Arrivals, AnEmptyListenerStopsListening) {
    toy.world.ListenToArrivals({});
    toy.world.WriteToToy({0x50, 0x8D}, toy.world.now());
    toy.world.Step(0.100);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace simtest
