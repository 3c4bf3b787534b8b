#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "main/kit/ToyProvider.h"
#include "tests/bluez/FakeBluezBus.h"
#include "tests/bluez/LinkHarness.h"
#include "tests/support/RecordingCentral.h"
#include "toylink/BLEManager.h"

namespace blueztest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The whole link over D-Bus: BLEManager on a BlueZ central, recorded, on a fresh fake.
class BluezLink : public ::testing::Test {
  protected:
    void SetUp() override {
        recorder = &ProvideBluezCentral(engine);
        link = &engine.CreateObject("BLEManager").AddComponent<kelvan::BLEManager>();
        engine.StepFrames(1);
        link->StartBLE();
        ASSERT_TRUE(
            FramesUntil([&] { return link->BLEIsOn() == kelvan::BLE_HW_STATE::BLE_HW_ON; }));
        link->StartScanningForToy();
        ASSERT_TRUE(FramesUntil([&] { return link->IsConnectedToToy(); }));
    }

    bool FramesUntil(const std::function<bool()>& done) {
        return blueztest::FramesUntil(engine, done);
    }

    FakeBluezBus bus;
    engine::Engine engine;
    testsupport::RecordingCentral* recorder = nullptr;
    kelvan::BLEManager* link = nullptr;
};

TEST_F(BluezLink, TenMinutesOfDrivingArriveInOrderNoneLostNoneDuplicated) {
    recorder->writes.clear();
    bus.TakeReceived();
    // 60 frames a second for 10 minutes of game time; a drive command every third frame is
    // 20 a second, with the link's own keep-alives and battery requests in between.
    const int frames = 60 * 60 * 10;
    std::vector<Bytes> arrived;
    for (int frame = 0; frame < frames; ++frame) {
        if (frame % 3 == 0) {
            const int n = frame / 3;
            link->SetRCDrivingSpeedAndDirection(static_cast<std::int8_t>(n % 200 - 100),
                                                static_cast<std::int8_t>(n / 200 % 200 - 100));
        }
        engine.StepFrames(1);
        // A breath for the bus now and then: the game clock runs far ahead of the wall clock.
        if (frame % 60 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            for (auto& r : bus.TakeReceived())
                arrived.push_back(std::move(r.bytes));
        }
    }
    ASSERT_TRUE(link->IsConnectedToToy()) << "the link stayed up";
    std::vector<Bytes> sent;
    for (const auto& w : recorder->writes)
        sent.push_back(w.bytes);
    ASSERT_GE(sent.size(), 12000u + 300u);
    ASSERT_TRUE(FramesUntil([&] {
        for (auto& r : bus.TakeReceived())
            arrived.push_back(std::move(r.bytes));
        return arrived.size() >= sent.size();
    })) << arrived.size()
        << " of " << sent.size();
    // Nothing more comes late.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (auto& r : bus.TakeReceived())
        arrived.push_back(std::move(r.bytes));
    EXPECT_EQ(arrived.size(), sent.size());
    EXPECT_TRUE(arrived == sent) << "in order, each once";
}

}  // namespace
}  // namespace blueztest
