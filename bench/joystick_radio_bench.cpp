// From a joystick change to its driving command reaching the toy's radio, as a distribution,
// with the whole app driven by scenario steps: into drive mode, then moves of the on-screen
// joystick as "joystick" steps, four to seven frames apart so that they meet every phase of the
// 50 ms sampling interval. Two backends: the virtual toy in the process, on the virtual clock,
// and BlueZ, with the fake BlueZ on a private bus as the radio and the app's frames paced to
// the wall clock.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "LatencyDistribution.h"
#include "WallClockFinger.h"
#include "main/wiring/AppSession.h"
#include "sim/VirtualWorld.h"
#include "tests/bluez/FakeBluezBus.h"

namespace {

namespace fs = std::filesystem;
using kelvan::bench::Steps;
using StepList = std::vector<kelvan::scenario::Step>;

const fs::path kDir = fs::temp_directory_path() / "kelvan-bench-radio";
constexpr std::uint8_t kDrivingOpcode = 0x83;
constexpr double kFrameSeconds = 1.0 / 60.0;
// The stick's horizontal positions, each a change from the one before.
constexpr int kPositions = 40;
// The in-process run takes a third of a second; the one over BlueZ, in real time, about 30 s.
constexpr long kChangesInProcess = 5000;
constexpr long kChangesOverDBus = 200;

// The scenario steps the benchmarks play: the stick at each position, and waits of whole frames.
struct DrivingSteps {
    std::vector<StepList> moves;
    std::vector<StepList> waits;  // waits[n]: n frames
    StepList charge = Steps("{\"toy\": \"battery\", \"level\": 100}\n");

    DrivingSteps() {
        for (int k = 0; k < kPositions; ++k) {
            char line[64];
            std::snprintf(line, sizeof line, "{\"joystick\": [%.2f, 0.5]}\n",
                          static_cast<double>(k - kPositions / 2) / (kPositions / 2));
            moves.push_back(Steps(line));
        }
        for (int frames = 0; frames <= 7; ++frames) {
            char line[64];
            // Half a frame short: a wait runs the frames its time reaches into.
            std::snprintf(line, sizeof line, "{\"wait\": %.6f}\n",
                          frames ? (frames - 0.5) * kFrameSeconds : 0.0);
            waits.push_back(Steps(line));
        }
    }
    const StepList& Move(long k) const { return moves[static_cast<std::size_t>(k % kPositions)]; }
    // Four to seven frames: the sampler takes every third frame and a round of four waits is
    // 22 frames, so the moves land at each of its phases in turn.
    const StepList& WaitAfter(long k) const { return waits[4 + static_cast<std::size_t>(k % 4)]; }
};

// The stick held, at rest, before the changes are timed.
const char* kHold = "{\"joystick\": [0, 0.5]}\n{\"wait\": 0.2}\n";

// From launch into the drive scene with its instructions closed and the controls unlocked.
StepList IntoDrivingOnFirstVisit() {
    return kelvan::bench::StepsUpTo("drive-first-visit.jsonl", "OnCloseInstructionsButtonClicked",
                                    "{\"wait\": 1.5}\n");
}

// The in-process backend, on the virtual clock: from the world's time at the "joystick" step to
// the world's time at which the command reaches the virtual toy (the central's write delay
// included).
void BM_JoystickToRadioLatencyInProcess(benchmark::State& state) {
    kelvan::bench::NullBuffer sink;
    std::ostream trace(&sink);
    kelvan::AppSession session(kelvan::bench::FreshHeadlessOptions(kDir), trace);
    if (session.Run(IntoDrivingOnFirstVisit()) != 0 || session.Run(Steps(kHold)) != 0) {
        state.SkipWithError("could not get into driving");
        return;
    }
    std::vector<double> arrivals;
    session.world().ListenToArrivals([&](std::span<const std::uint8_t> packet, double at) {
        if (!packet.empty() && packet[0] == kDrivingOpcode) arrivals.push_back(at);
    });
    const DrivingSteps steps;
    const long changes = kChangesInProcess;
    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(changes));
    for (auto _ : state) {
        for (long k = 0; k < changes; ++k) {
            // Driving drains the toy's battery; a long run keeps it charged.
            if (k % 1000 == 0 && session.Run(steps.charge) != 0) break;
            const std::size_t before = arrivals.size();
            const double changedAt = session.world().now();
            if (session.Run(steps.Move(k)) != 0 || session.Run(steps.WaitAfter(k)) != 0) break;
            for (int frame = 0; arrivals.size() == before && frame < 60; ++frame)
                if (session.Run(steps.waits[1]) != 0) break;
            if (arrivals.size() == before) {
                state.SkipWithError("a change never reached the toy");
                break;
            }
            // To the microsecond: sums of 1/60 s carry rounding error in the last digits.
            latencies.push_back(std::round((arrivals[before] - changedAt) * 1e6) / 1000.0);
        }
    }
    session.world().ListenToArrivals({});
    if (latencies.size() != static_cast<std::size_t>(changes)) {
        if (!state.error_occurred()) state.SkipWithError("a scenario step failed");
        return;
    }
    kelvan::bench::ReportLatencies(state, "Joystick to radio, virtual toy in the process",
                                   latencies);
}
BENCHMARK(BM_JoystickToRadioLatencyInProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

// The BlueZ backend against the fake BlueZ on a private bus, the frames paced to the wall clock
// at 60 per second as `kelvan-app --headless --toy bluez --realtime` runs them. A finger on the
// wall clock moves at random moments; the app takes each move with a "joystick" step before its
// next frame. Timed from the finger's move to the fake's receipt of the write (both on the
// machine's monotonic clock), so the wait for the frame that reads a move counts. The first launch,
// which pairs the toy and shows drive mode's instructions, runs on the virtual clock first, so the
// timed run starts as a later launch that finds its toy again and drives at once.
void BM_JoystickToRadioLatencyOverDBus(benchmark::State& state) {
    const fs::path dir = kelvan::bench::FreshDataDir(kDir / "dbus");
    kelvan::bench::NullBuffer sink;
    std::ostream trace(&sink);
    kelvan::AppOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    {
        kelvan::AppSession firstVisit(options, trace);
        if (firstVisit.Run(Steps(kelvan::bench::ScenarioText("drive-first-visit.jsonl"))) != 0) {
            state.SkipWithError("the first launch did not pair the toy and visit drive mode");
            return;
        }
    }
    std::unique_ptr<blueztest::FakeBluezBus> bus;
    try {
        bus = std::make_unique<blueztest::FakeBluezBus>(
            std::vector<std::string>{"--toy-state", (dir / "virtual-toy").string()});
    } catch (const std::exception& e) {
        state.SkipWithError(
            (std::string("no private bus with the fake BlueZ: ") + e.what()).c_str());
        return;
    }
    options.toy = kelvan::ToyBackend::Bluez;
    options.realtime = true;
    const DrivingSteps steps;
    const long changes = kChangesOverDBus;
    std::vector<std::int64_t> changedAt;
    bool ran = true;
    {
        kelvan::AppSession session(options, trace);
        ran = session.Run(
                  kelvan::bench::StepsUpTo("drive-later-visit.jsonl", "\"until\": \"tx\"")) == 0 &&
              session.Run(Steps(kHold)) == 0;
        if (ran) bus->TakeReceived();
        for (auto _ : state) {
            kelvan::bench::WallClockFinger finger(kFrameSeconds);
            for (long k = 0; ran && k < changes;) {
                ran = session.Run(steps.waits[1]) == 0;
                if (const std::int64_t movedAt = finger.Take(); ran && movedAt) {
                    changedAt.push_back(movedAt);
                    ran = session.Run(steps.Move(k++)) == 0;
                }
            }
        }
        // The last writes' way over the bus.
        if (ran) ran = session.Run(Steps("{\"wait\": 0.2}\n")) == 0;
    }
    if (!ran) {
        state.SkipWithError("a scenario step failed over BlueZ");
        return;
    }
    std::vector<std::int64_t> receipts;
    for (const auto& receipt : bus->TakeReceived())
        if (!receipt.bytes.empty() && receipt.bytes[0] == kDrivingOpcode)
            receipts.push_back(receipt.steadyNanoseconds);
    // Each change's command is the first to arrive after it that no earlier change took; one
    // that never came counts its successor's command, later, rather than none.
    std::vector<double> latencies;
    std::size_t next = 0;
    for (std::int64_t at : changedAt) {
        while (next < receipts.size() && receipts[next] < at)
            ++next;
        if (next == receipts.size()) break;
        latencies.push_back(static_cast<double>(receipts[next++] - at) / 1e6);
    }
    if (latencies.size() != changedAt.size()) {
        state.SkipWithError("a change never reached the fake BlueZ");
        return;
    }
    kelvan::bench::ReportLatencies(state, "Joystick to radio, BlueZ over D-Bus", latencies);
}
BENCHMARK(BM_JoystickToRadioLatencyOverDBus)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
