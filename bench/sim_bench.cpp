#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/AllocationCounter.h"
#include "sim/VirtualWorld.h"

namespace sim {
namespace {

using kelvan::bench::AllocationCounter;

// One simulated second of the toy and its room at 60 steps, with the toy connected, driving
// an arc around its ball (reporting infrared at 10 Hz while it sees it) and kept in app mode;
// the notifications are taken every step as a central would. Target: under 50 us per
// simulated second.
void VirtualToyOneSimulatedSecond(benchmark::State& state) {
    VirtualWorld world;
    world.control().MoveBall({1.9, 1.0});
    world.ConnectToy();
    world.SetToyNotifications(true);
    world.WriteToToy({5, 1}, 0.0);
    world.WriteToToy({131, 30, 0, 0, 0, 25}, 0.0);
    world.Step(1.0);
    world.TakeToyNotifications();
    constexpr double kStep = 1.0 / 60.0;
    std::uint64_t notifications = 0;
    const std::uint64_t allocationsBefore = AllocationCounter::Count();
    for (auto _ : state) {
        // Hundreds of thousands of simulated seconds would drain any battery.
        world.control().SetBatteryLevel(80.0);
        world.WriteToToy({80, 141}, world.now());
        for (int step = 0; step < 60; ++step) {
            world.Step(kStep);
            notifications += world.TakeToyNotifications().size();
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["notifications_per_second"] = static_cast<double>(notifications) / iterations;
    state.counters["allocs_per_second"] =
        static_cast<double>(AllocationCounter::Count() - allocationsBefore) / iterations;
}

BENCHMARK(VirtualToyOneSimulatedSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sim
