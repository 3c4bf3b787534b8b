#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/FixedDeviceInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/HandPlayedCentral.h"
#include "toylink/BLEManager.h"

namespace toylinktest {

using Packet = std::vector<std::uint8_t>;
using testsupport::HandFlippedAdapter;
using testsupport::HandPlayedCentral;

// An engine with a link over a central the test plays by hand; `journal` records the link's
// callbacks and status events in order.
struct LinkFixture : ::testing::Test {
    std::vector<std::string> journal;
    std::vector<std::string> deviceLog;
    engine::Engine engine;
    HandPlayedCentral* central = nullptr;
    HandFlippedAdapter* adapter = nullptr;
    kelvan::BLEManager* link = nullptr;
    engine::SubscriptionId logSubscription = 0;

    explicit LinkFixture(std::string deviceId = "5f3c2a9e-71b4-4d0a-9c1e-2b7d8e6f4a10") {
        auto c = std::make_unique<HandPlayedCentral>(engine);
        central = c.get();
        engine.platform().Provide<platform::BleCentral>(std::move(c));
        auto a = std::make_unique<HandFlippedAdapter>();
        adapter = a.get();
        engine.platform().Provide<platform::BluetoothAdapter>(std::move(a));
        engine.platform().Provide<platform::DeviceInfo>(
            std::make_unique<backends::FixedDeviceInfo>(deviceId));
        logSubscription = engine::Debug::MessageReceived().Subscribe(
            [this](engine::LogLevel, const std::string& text) { deviceLog.push_back(text); });
        link = &engine.CreateObject("BLEManager").AddComponent<kelvan::BLEManager>();
        link->BLEStartedCallback = [this] { journal.push_back("started"); };
        link->OKStartingBLECallback = [this] { journal.push_back("ok"); };
        link->ToyFoundCallback = [this] { journal.push_back("found"); };
        link->BLEConnectionCompleteCallback = [this] { journal.push_back("complete"); };
        link->ToyDisconnectedCallback = [this] { journal.push_back("toyDisconnected"); };
        (void)link->OnBLEStatusChanged.Subscribe(
            [this](bool up) { journal.push_back(up ? "status:up" : "status:down"); });
        engine.StepFrames(1);
    }
    ~LinkFixture() override { engine::Debug::MessageReceived().Unsubscribe(logSubscription); }

    // Start, scan, find the toy, discover both characteristics and wait out the subscription.
    void Connect() {
        link->StartBLE();
        link->StartScanningForToy();
        central->ReportToy("C0:FF:EE:00:00:01", "Kelvan");
        central->DiscoverToy();
        engine.StepSeconds(kelvan::BLEManager::SUBSCRIBE_DELAY);
        ASSERT_TRUE(link->IsConnectedToToy());
        journal.clear();
        central->writes.clear();
    }

    bool DeviceLogHas(const std::string& fragment) const {
        for (const auto& line : deviceLog)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    bool LinkLogHas(const std::string& fragment) const {
        return link->LogString().find(fragment) != std::string::npos;
    }
};

}  // namespace toylinktest
