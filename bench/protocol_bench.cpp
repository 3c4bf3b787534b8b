/*
 * Measures how long the packet builders in Commands take and checks that the fixed-size ones stay
 * off the heap. Each builder gets its own benchmark through EncodeFixed, and
 * EncodeEveryFixedSizeCommand then builds the same packets, with the same arguments, together in
 * one array. The authentication request is timed apart because it may allocate. All of them follow
 * one pattern: read AllocationCounter before the loop, build inside it, and hand the difference to
 * ReportAllocations afterwards, which turns an allocation into a failed run where none is allowed.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench/AllocationCounter.h"
#include "protocol/Commands.h"

namespace kelvan {
namespace {

using bench::AllocationCounter;
using BLECodes::SequenceType;
using BLECodes::SpecialMode;
using BLECodes::StopSequenceBitOffset;

// Reports heap allocations per iteration; a fixed-size packet that allocates is an error.
void ReportAllocations(benchmark::State& state, std::uint64_t allocations, bool mustNotAllocate) {
    const auto perIteration =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs_per_iter"] = perIteration;
    // The test uses the raw total, not the average, so a single allocation in a million
    // iterations, shown as 0.000001, still fails the run. It comes after the timed loop, so it
    // marks a finished result as an error rather than cutting the loop short.
    if (mustNotAllocate && allocations > 0) state.SkipWithError("fixed-size packet allocated");
}

// One packet per iteration, so the time per iteration is the time per packet.
template <class Build>
void EncodeFixed(benchmark::State& state, Build build) {
    // Read outside the loop so that the counter call is not timed; only the difference matters, so
    // allocations from before this point do not count.
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        auto packet = build();
        // Nothing else reads the packet, so without this the optimizer could drop the build and
        // the loop would time nothing.
        benchmark::DoNotOptimize(packet);
    }
    ReportAllocations(state, AllocationCounter::Count() - before, true);
}

using namespace Commands;

// The second argument is just a label, reported as EncodeFixed/SendKeepalive; the lambda decides
// what is built. Each lambda has its own type, so EncodeFixed is instantiated anew for each entry
// and no function pointer sits in the timed path. A new fixed-size command needs an entry here and
// one in the array below.
BENCHMARK_CAPTURE(EncodeFixed, SendKeepalive, [] { return SendKeepalive(); });
BENCHMARK_CAPTURE(EncodeFixed, RequestBatteryLevel, [] { return RequestBatteryLevel(); });
BENCHMARK_CAPTURE(EncodeFixed, SendDisconnectMessageToToy,
                  [] { return SendDisconnectMessageToToy(); });
BENCHMARK_CAPTURE(EncodeFixed, ExitAppMode, [] { return ExitAppMode(); });
BENCHMARK_CAPTURE(EncodeFixed, AppModeSignal, [] { return AppModeSignal(141); });
// The mixed benchmark takes elements [0] and [1] of this result, so it holds more than one packet
// and its time does not compare directly with its neighbours'.
BENCHMARK_CAPTURE(EncodeFixed, PowerDownToy, [] { return PowerDownToy(); });
BENCHMARK_CAPTURE(EncodeFixed, SetRawIMUDataReporting, [] { return SetRawIMUDataReporting(1); });
BENCHMARK_CAPTURE(EncodeFixed, RequestGestureState, [] { return RequestGestureState(); });
BENCHMARK_CAPTURE(EncodeFixed, RequestButtonState, [] { return RequestButtonState(); });
BENCHMARK_CAPTURE(EncodeFixed, SetIRStateReporting, [] { return SetIRStateReporting(257); });
BENCHMARK_CAPTURE(EncodeFixed, QuerySpecialModeState,
                  [] { return QuerySpecialModeState(SpecialMode::GUARD_MODE); });
BENCHMARK_CAPTURE(EncodeFixed, RequestChaseModeState, [] { return RequestChaseModeState(); });
BENCHMARK_CAPTURE(EncodeFixed, TriggerGuardMode, [] { return TriggerGuardMode(); });
BENCHMARK_CAPTURE(EncodeFixed, ExitGuardMode, [] { return ExitGuardMode(); });
BENCHMARK_CAPTURE(EncodeFixed, DecrementSqueakLevel, [] { return DecrementSqueakLevel(); });
BENCHMARK_CAPTURE(EncodeFixed, SetSqueakLevel, [] { return SetSqueakLevel(3); });
BENCHMARK_CAPTURE(EncodeFixed, GetSqueakLevel, [] { return GetSqueakLevel(); });
BENCHMARK_CAPTURE(EncodeFixed, QueryDrivingSpeed, [] { return QueryDrivingSpeed(); });
BENCHMARK_CAPTURE(EncodeFixed, QueryDrivingDirection, [] { return QueryDrivingDirection(); });
BENCHMARK_CAPTURE(EncodeFixed, StartAudioPlaylist, [] { return StartAudioPlaylist(122); });
BENCHMARK_CAPTURE(EncodeFixed, EnqueueSequenceCommand,
                  [] { return EnqueueSequenceCommand(0x8C00); });
BENCHMARK_CAPTURE(EncodeFixed, EnqueueNoseToFaceForwardThenStopDriving,
                  [] { return EnqueueNoseToFaceForwardThenStopDriving(); });
BENCHMARK_CAPTURE(EncodeFixed, EnqueueStopDriving, [] { return EnqueueStopDriving(); });
BENCHMARK_CAPTURE(EncodeFixed, StopSequenceQueuePlayback,
                  [] { return StopSequenceQueuePlayback(); });
BENCHMARK_CAPTURE(EncodeFixed, CheckSequenceQueueFreespace,
                  [] { return CheckSequenceQueueFreespace(); });
// These three entries call SetLED with 3, 6 and 9 arguments, hence the numbers in their labels;
// each longer call repeats the shorter one's arguments and adds three.
BENCHMARK_CAPTURE(EncodeFixed, SetLED3, [] { return SetLED(1, 255, 10); });
BENCHMARK_CAPTURE(EncodeFixed, SetLED6, [] { return SetLED(1, 255, 10, 2, 0, 10); });
BENCHMARK_CAPTURE(EncodeFixed, SetLED9, [] { return SetLED(1, 255, 10, 2, 0, 10, 3, 128, 0); });
BENCHMARK_CAPTURE(EncodeFixed, PlaySequence, [] { return PlaySequence(1, 194); });
BENCHMARK_CAPTURE(EncodeFixed, StartSequence,
                  [] { return StartSequence(SequenceType::HIGH_LEVEL, 36); });
BENCHMARK_CAPTURE(EncodeFixed, StopSequenceAll, [] { return StopSequenceAll(); });
BENCHMARK_CAPTURE(EncodeFixed, StopSequenceAllExceptAudio,
                  [] { return StopSequenceAllExceptAudio(); });
BENCHMARK_CAPTURE(EncodeFixed, StopSequenceType,
                  [] { return StopSequenceType(StopSequenceBitOffset::HEAD_SEEK); });
BENCHMARK_CAPTURE(EncodeFixed, CheckToyVolume, [] { return CheckToyVolume(); });
BENCHMARK_CAPTURE(EncodeFixed, SetToyVolume, [] { return SetToyVolume(7); });
BENCHMARK_CAPTURE(EncodeFixed, RequestFirmwareVersion, [] { return RequestFirmwareVersion(); });
BENCHMARK_CAPTURE(EncodeFixed, SetRCDrivingDirection, [] { return SetRCDrivingDirection(-1); });
BENCHMARK_CAPTURE(EncodeFixed, SetRCDrivingSpeed, [] { return SetRCDrivingSpeed(-100); });
BENCHMARK_CAPTURE(EncodeFixed, SetRCDrivingDistance, [] { return SetRCDrivingDistance(127); });
BENCHMARK_CAPTURE(EncodeFixed, SetRCDrivingSpeedAndDirection,
                  [] { return SetRCDrivingSpeedAndDirection(-60, 25); });
BENCHMARK_CAPTURE(EncodeFixed, SetPIDParameters, [] { return SetPIDParameters(2, 66051, 0, 10); });
BENCHMARK_CAPTURE(EncodeFixed, RequestPIDParameters, [] { return RequestPIDParameters(3); });

// Every fixed-size command once per iteration, as a mixed stream of packets would be.
void EncodeEveryFixedSizeCommand(benchmark::State& state) {
    std::uint64_t packets = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        // Element type and length are deduced from the list, which compiles only if the entries
        // share one type. PowerDownToy is called twice, once per element taken, so the list has 43
        // entries and that builder's work is done double.
        const std::array all{
            SendKeepalive(),
            RequestBatteryLevel(),
            SendDisconnectMessageToToy(),
            ExitAppMode(),
            AppModeSignal(141),
            PowerDownToy()[0],
            PowerDownToy()[1],
            SetRawIMUDataReporting(1),
            RequestGestureState(),
            RequestButtonState(),
            SetIRStateReporting(257),
            QuerySpecialModeState(SpecialMode::GUARD_MODE),
            RequestChaseModeState(),
            TriggerGuardMode(),
            ExitGuardMode(),
            DecrementSqueakLevel(),
            SetSqueakLevel(3),
            GetSqueakLevel(),
            QueryDrivingSpeed(),
            QueryDrivingDirection(),
            StartAudioPlaylist(122),
            EnqueueSequenceCommand(0x8C00),
            EnqueueNoseToFaceForwardThenStopDriving(),
            EnqueueStopDriving(),
            StopSequenceQueuePlayback(),
            CheckSequenceQueueFreespace(),
            SetLED(1, 255, 10),
            SetLED(1, 255, 10, 2, 0, 10),
            SetLED(1, 255, 10, 2, 0, 10, 3, 128, 0),
            PlaySequence(1, 194),
            StartSequence(SequenceType::HIGH_LEVEL, 36),
            StopSequenceAll(),
            StopSequenceAllExceptAudio(),
            StopSequenceType(StopSequenceBitOffset::HEAD_SEEK),
            CheckToyVolume(),
            SetToyVolume(7),
            RequestFirmwareVersion(),
            SetRCDrivingDirection(-1),
            SetRCDrivingSpeed(-100),
            SetRCDrivingDistance(127),
            SetRCDrivingSpeedAndDirection(-60, 25),
            SetPIDParameters(2, 66051, 0, 10),
            RequestPIDParameters(3),
        };
        benchmark::DoNotOptimize(all);
        // Taking the size from the array keeps the per-packet figures right when entries are
        // added.
        packets += all.size();
    }
    ReportAllocations(state, AllocationCounter::Count() - before, true);
    // Needs the total over the whole run, from which the library derives items per second. The
    // counter below inverts the same rate: 1000 iterations make 43,000 packets, and if they take
    // 129 us that is 3 ns each.
    state.SetItemsProcessed(static_cast<std::int64_t>(packets));
    // Seconds per packet; the report shows it scaled, as in "3.3ns".
    state.counters["time_per_packet"] = benchmark::Counter(
        static_cast<double>(packets), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EncodeEveryFixedSizeCommand);

// Its length follows the id, so this packet lives on the heap; shown for comparison.
void EncodeAuthenticationRequest(benchmark::State& state) {
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        // The packet is freed at the end of each pass, so the time includes both its allocation
        // and its release.
        auto packet = SendAuthenticationRequest(1, "a1b2c3d4e5f6");
        benchmark::DoNotOptimize(packet);
    }
    // Passing false keeps the count in the report without failing the run when it is above zero.
    ReportAllocations(state, AllocationCounter::Count() - before, false);
}
BENCHMARK(EncodeAuthenticationRequest);

}  // namespace
}  // namespace kelvan
