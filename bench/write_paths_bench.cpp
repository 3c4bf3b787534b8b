// Our two BlueZ write paths side by side with bleak (Debian's python3-bleak), a widely used
// Linux BLE client. Each writes a keep-alive without response to the fake BlueZ, one every
// 2 ms; the fake stamps each arrival on CLOCK_MONOTONIC, the clock every writer stamps its
// call on, so the three latencies end at the same point. Rounds alternate the writers, each
// on a fresh bus and fake, so that a busy spell of the machine falls on all of them alike.
// Needs dbus-daemon, kelvan-fake-bluez and /usr/bin/python3 with python3-bleak.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/PrivateBluezBus.h"
#include "engine/Engine.h"
#include "toylink/BLEManager.h"

#ifndef KELVAN_BLEAK_WRITER
#define KELVAN_BLEAK_WRITER "bench/bleak/bleak_writer.py"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using kelvan::bench::Nanoseconds;
using kelvan::bench::PrivateBluezBus;

constexpr int kRounds = 6;
constexpr int kWritesPerRound = 500;
constexpr auto kPeriod = 2ms;
constexpr auto kLongestBleakRun = 60s;

enum class Writer { Socket, WriteValue, Bleak };

// Microseconds from each call to its arrival; nothing, with the reason in `error`, when a
// write went missing or the writer could not run.
using Latencies = std::optional<std::vector<double>>;

Latencies Match(const std::vector<std::int64_t>& sent, std::vector<std::int64_t> received,
                std::size_t unmeasured, std::string& error) {
    if (received.size() != sent.size() + unmeasured) {
        error = "writes went missing";
        return std::nullopt;
    }
    received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(unmeasured));
    std::vector<double> latencies;
    for (std::size_t i = 0; i < sent.size(); ++i)
        latencies.push_back(static_cast<double>(received[i] - sent[i]) / 1000.0);
    return latencies;
}

Latencies OurRound(bool acquireWrite, std::string& error) {
    PrivateBluezBus bus;
    engine::Engine engine;
    kelvan::BLEManager* const link =
        kelvan::bench::ConnectLinkOverFake(bus, engine, acquireWrite, error);
    if (!link) {
        error = "our side: " + error;
        return std::nullopt;
    }
    const std::vector<std::uint8_t> keepAlive{0x50, 0x8D};
    std::vector<std::int64_t> sent;
    auto due = Clock::now();
    for (int i = 0; i < kWritesPerRound; ++i) {
        sent.push_back(Nanoseconds(Clock::now()));
        link->SendData2Toy(keepAlive);
        due += kPeriod;
        std::this_thread::sleep_until(due);
    }
    std::this_thread::sleep_for(100ms);
    return Match(sent, bus.ReceiptTimes(), 0, error);
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line.substr(0, 200);
}

// The writer's file: one CLOCK_MONOTONIC nanosecond count a line, as many as it wrote.
std::optional<std::vector<std::int64_t>> ReadSentTimes(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::int64_t> times;
    std::string line;
    while (std::getline(in, line) && times.size() <= kWritesPerRound) {
        std::int64_t t = 0;
        const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), t);
        if (ec != std::errc() || end != line.data() + line.size() || t <= 0) return std::nullopt;
        times.push_back(t);
    }
    if (times.size() != kWritesPerRound) return std::nullopt;
    return times;
}

Latencies BleakRound(std::string& error) {
    PrivateBluezBus bus;
    if (!bus.ok()) {
        error = "no private bus with the fake BlueZ (dbus-daemon, kelvan-fake-bluez)";
        return std::nullopt;
    }
    char pattern[] = "/tmp/kelvan-bleak-XXXXXX";
    if (!::mkdtemp(pattern)) {
        error = "no folder for bleak's times";
        return std::nullopt;
    }
    const fs::path folder = pattern;
    const pid_t writer = kelvan::bench::Spawn(
        {"/usr/bin/python3", KELVAN_BLEAK_WRITER, "--count", std::to_string(kWritesPerRound),
         "--period-us",
         std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(kPeriod).count()),
         "--out", (folder / "sent.txt").string()},
        (folder / "errors.txt").string());
    int status = -1;
    const auto deadline = Clock::now() + kLongestBleakRun;
    while (writer > 0 && ::waitpid(writer, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(writer, SIGKILL);
            ::waitpid(writer, &status, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    Latencies latencies;
    if (writer <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "bleak's writer failed: " + FirstLine(folder / "errors.txt");
    } else if (const auto sent = ReadSentTimes(folder / "sent.txt")) {
        // Its first write connects the writer to the characteristic; it is not measured.
        latencies = Match(*sent, bus.ReceiptTimes(), 1, error);
    } else {
        error = "bleak's writer left no times";
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return latencies;
}

double Percentile(std::vector<double> values, int percent) {
    std::sort(values.begin(), values.end());
    const std::size_t at = values.size() * static_cast<std::size_t>(percent) / 100;
    return values[std::min(values.size() - 1, at)];
}

void BM_WritePathsAgainstBleak(benchmark::State& state) {
    constexpr std::array<Writer, 3> kWriters{Writer::Socket, Writer::WriteValue, Writer::Bleak};
    std::array<std::vector<double>, 3> pooled;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            // Each round starts with the next writer, so none always runs first or last.
            for (std::size_t turn = 0; turn < kWriters.size(); ++turn) {
                const std::size_t w = (turn + static_cast<std::size_t>(round)) % kWriters.size();
                std::string error;
                const Latencies latencies = kWriters[w] == Writer::Bleak
                                                ? BleakRound(error)
                                                : OurRound(kWriters[w] == Writer::Socket, error);
                if (!latencies) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                pooled[w].insert(pooled[w].end(), latencies->begin(), latencies->end());
            }
        }
    }
    const double bleak = Percentile(pooled[2], 50);
    state.counters["socket_median_us"] = Percentile(pooled[0], 50);
    state.counters["socket_p99_us"] = Percentile(pooled[0], 99);
    state.counters["writevalue_median_us"] = Percentile(pooled[1], 50);
    state.counters["writevalue_p99_us"] = Percentile(pooled[1], 99);
    state.counters["bleak_median_us"] = bleak;
    state.counters["bleak_p99_us"] = Percentile(pooled[2], 99);
    // Below 1: faster than bleak at the median.
    state.counters["socket_over_bleak"] = Percentile(pooled[0], 50) / bleak;
    state.counters["writevalue_over_bleak"] = Percentile(pooled[1], 50) / bleak;
}
BENCHMARK(BM_WritePathsAgainstBleak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
