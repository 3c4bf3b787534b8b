/*
 * Times how the BLE link decodes one incoming notification and passes it to three listeners, with
 * no radio involved. QuietCentral takes the place of the platform's Bluetooth, confirming set-up,
 * shutdown and disconnects on the spot and ignoring the other requests. The benchmark installs it
 * in the engine before the BLEManager is created, runs one frame, subscribes the listeners, then
 * feeds the same bytes to DataReceived over and over.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "platform/BleCentral.h"
#include "toylink/BLEManager.h"

namespace {

// A central that does nothing, so the benchmark measures the link alone.
class QuietCentral : public platform::BleCentral {
  public:
    // Reports success before it returns, so set-up needs no later event; the error callback is
    // never used.
    void Initialize(bool, bool, std::function<void()> ok, ErrorCallback) override { ok(); }
    void DeInitialize(std::function<void()> done) override { done(); }
    void ScanForPeripheralsWithServices(const std::vector<std::string>&, FoundCallback,
                                        AdvertisementCallback, bool, bool) override {}
    void StopScan() override {}
    void ConnectToPeripheral(const std::string&, AddressCallback, ServiceCallback,
                             CharacteristicCallback, AddressCallback) override {}
    void DisconnectPeripheral(const std::string& a, AddressCallback done) override { done(a); }
    void SubscribeCharacteristic(const std::string&, const std::string&, const std::string&,
                                 NotificationCallback) override {}
    void UnSubscribeCharacteristic(const std::string&, const std::string&,
                                   const std::string&) override {}
    void WriteCharacteristic(const std::string&, const std::string&, const std::string&,
                             const Bytes&, int, bool, WrittenCallback) override {}
    void Log(const std::string&) override {}
};

// Decoding one battery notification and raising it to three listeners, link log included.
void BM_DecodeAndDispatchWithThreeListeners(benchmark::State& state) {
    engine::Engine engine;
    engine.platform().Provide<platform::BleCentral>(std::make_unique<QuietCentral>());
    auto& link = engine.CreateObject("BLEManager").AddComponent<kelvan::BLEManager>();
    engine.StepFrames(1);
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        (void)link.OnBatteryLevelReceived.Subscribe([&sum](std::uint8_t v) { sum += v; });
    const std::uint8_t message[] = {34, 87};
    // No frame is stepped in here, so just the DataReceived calls are timed.
    for (auto _ : state)
        link.DataReceived(message);
    // Keeps the listeners' additions from being optimized away as unused.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DecodeAndDispatchWithThreeListeners);

}  // namespace
