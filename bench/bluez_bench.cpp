// Latency from BLEManager::SendData2Toy to the fake BlueZ receiving the bytes over a private
// bus, through the acquired write socket and through WriteValue: median and 99th percentile.
// Needs dbus-daemon and kelvan-fake-bluez (KELVAN_FAKE_BLUEZ, else beside the build's root).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/PrivateBluezBus.h"
#include "engine/Engine.h"
#include "toylink/BLEManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using kelvan::bench::Nanoseconds;
using kelvan::bench::PrivateBluezBus;

void SendLatency(benchmark::State& state, bool acquireWrite) {
    PrivateBluezBus bus;
    engine::Engine engine;
    std::string error;
    kelvan::BLEManager* const link =
        kelvan::bench::ConnectLinkOverFake(bus, engine, acquireWrite, error);
    if (!link) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::uint8_t> keepAlive{0x50, 0x8D};
    std::vector<std::int64_t> sent;
    for (auto _ : state) {
        sent.push_back(Nanoseconds(Clock::now()));
        link->SendData2Toy(keepAlive);
        // Paced, as the app writes (tens per second), so each write meets idle threads.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<std::int64_t> received = bus.ReceiptTimes();
    if (received.size() != sent.size()) {
        state.SkipWithError("writes went missing");
        return;
    }
    std::vector<double> latency;
    for (std::size_t i = 0; i < sent.size(); ++i)
        latency.push_back((received[i] - sent[i]) / 1000.0);
    std::sort(latency.begin(), latency.end());
    state.counters["median_us"] = latency[latency.size() / 2];
    state.counters["p99_us"] = latency[std::min(latency.size() - 1, latency.size() * 99 / 100)];
}

void BM_SendData2ToyOverAcquiredSocket(benchmark::State& state) {
    SendLatency(state, true);
}
BENCHMARK(BM_SendData2ToyOverAcquiredSocket)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_SendData2ToyOverWriteValue(benchmark::State& state) {
    SendLatency(state, false);
}
BENCHMARK(BM_SendData2ToyOverWriteValue)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
