#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bench/AllocationCounter.h"
#include "protocol/HexText.h"
#include "protocol/TextReassembly.h"
#include "protocol/ToyMessages.h"

namespace kelvan {
namespace {

using bench::AllocationCounter;

// One message of every kind the toy sends, at its layout length.
constexpr std::string_view kRawImuData = "01 04 03 02 01 06 05 08 07 0A 09 0C 0B 0E 0D 10 0F";
constexpr std::string_view kGestureState = "02 40 00";
constexpr std::string_view kButtonState = "03 02 00";
constexpr std::string_view kAuthenticationStatus = "04 01";
constexpr std::string_view kIRState = "05 70 00 00 70 00 00";
constexpr std::string_view kUndecoded = "07 01";
constexpr std::string_view kSpecialModeReporting = "08 01 00";
constexpr std::string_view kBallButtonPressed = "0C 01";
constexpr std::string_view kSqueakLevel = "0D 05";
constexpr std::string_view kDrivingSpeed = "0E F6";
constexpr std::string_view kDrivingDirection = "0F 19";
constexpr std::string_view kSequenceQueueFreespace = "13 0A";
constexpr std::string_view kSequenceHasEnded = "17 01 C2 00";
constexpr std::string_view kToyVolume = "20 07";
constexpr std::string_view kBatteryLevel = "22 64";
constexpr std::string_view kFirmwareVersion = "23 03";
constexpr std::string_view kGuardModeAlarm = "24 01";
constexpr std::string_view kAppModeSignal = "50 8D 00";
constexpr std::string_view kTextChunk = "52 68 69 00";
constexpr std::string_view kPIDParameters = "91 02 03 02 01 00 04 00 00 80 0A 0B 0C 0D";
constexpr std::string_view kTooShort = "22";

constexpr std::array kEveryKind{kRawImuData,
                                kGestureState,
                                kButtonState,
                                kAuthenticationStatus,
                                kIRState,
                                kUndecoded,
                                kSpecialModeReporting,
                                kBallButtonPressed,
                                kSqueakLevel,
                                kDrivingSpeed,
                                kDrivingDirection,
                                kSequenceQueueFreespace,
                                kSequenceHasEnded,
                                kToyVolume,
                                kBatteryLevel,
                                kFirmwareVersion,
                                kGuardModeAlarm,
                                kAppModeSignal,
                                kTextChunk,
                                kPIDParameters,
                                kTooShort};

// Parsing must not touch the heap: it runs for every notification.
void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_iter"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (allocations > 0) state.SkipWithError("parsing allocated");
}

// One message per iteration, so the time per iteration is the time per message.
void ParseOneKind(benchmark::State& state, std::string_view hex) {
    const std::vector<std::uint8_t> message = HexTextToBytes(hex);
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        auto parsed = ToyMessages::Parse(message);
        benchmark::DoNotOptimize(parsed);
    }
    ReportAllocations(state, before);
}

BENCHMARK_CAPTURE(ParseOneKind, RawImuData, kRawImuData);
BENCHMARK_CAPTURE(ParseOneKind, GestureState, kGestureState);
BENCHMARK_CAPTURE(ParseOneKind, ButtonState, kButtonState);
BENCHMARK_CAPTURE(ParseOneKind, AuthenticationStatus, kAuthenticationStatus);
BENCHMARK_CAPTURE(ParseOneKind, IRState, kIRState);
BENCHMARK_CAPTURE(ParseOneKind, Undecoded, kUndecoded);
BENCHMARK_CAPTURE(ParseOneKind, SpecialModeReporting, kSpecialModeReporting);
BENCHMARK_CAPTURE(ParseOneKind, BallButtonPressed, kBallButtonPressed);
BENCHMARK_CAPTURE(ParseOneKind, SqueakLevel, kSqueakLevel);
BENCHMARK_CAPTURE(ParseOneKind, DrivingSpeed, kDrivingSpeed);
BENCHMARK_CAPTURE(ParseOneKind, DrivingDirection, kDrivingDirection);
BENCHMARK_CAPTURE(ParseOneKind, SequenceQueueFreespace, kSequenceQueueFreespace);
BENCHMARK_CAPTURE(ParseOneKind, SequenceHasEnded, kSequenceHasEnded);
BENCHMARK_CAPTURE(ParseOneKind, ToyVolume, kToyVolume);
BENCHMARK_CAPTURE(ParseOneKind, BatteryLevel, kBatteryLevel);
BENCHMARK_CAPTURE(ParseOneKind, FirmwareVersion, kFirmwareVersion);
BENCHMARK_CAPTURE(ParseOneKind, GuardModeAlarm, kGuardModeAlarm);
BENCHMARK_CAPTURE(ParseOneKind, AppModeSignal, kAppModeSignal);
BENCHMARK_CAPTURE(ParseOneKind, TextChunk, kTextChunk);
BENCHMARK_CAPTURE(ParseOneKind, PIDParameters, kPIDParameters);
BENCHMARK_CAPTURE(ParseOneKind, TooShort, kTooShort);

// Every kind once per iteration, as a mixed stream of notifications would come.
void ParseEveryKind(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> messages;
    for (const std::string_view hex : kEveryKind)
        messages.push_back(HexTextToBytes(hex));
    std::uint64_t parsedCount = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        for (const auto& message : messages) {
            auto parsed = ToyMessages::Parse(message);
            benchmark::DoNotOptimize(parsed);
        }
        parsedCount += messages.size();
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(static_cast<std::int64_t>(parsedCount));
    // Seconds per message; the report shows it scaled, as in "4.1ns".
    state.counters["time_per_message"] =
        benchmark::Counter(static_cast<double>(parsedCount),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ParseEveryKind);

// A log text in two chunks, as the toy sends one across two notifications.
void ReassembleTwoChunkText(benchmark::State& state) {
    const std::array<std::uint8_t, 16> first{'B', 'o', 'o', 't', 'e', 'd', ' ', 'f',
                                             'i', 'r', 'm', 'w', 'a', 'r', 'e', ' '};
    const std::array<std::uint8_t, 5> second{'v', '1', '.', '2', 0};
    TextReassembly texts;
    for (auto _ : state) {
        benchmark::DoNotOptimize(texts.Add(BLECodes::toy2AppOpcodes::LOG_STRING, first));
        auto text = texts.Add(BLECodes::toy2AppOpcodes::LOG_STRING, second);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(ReassembleTwoChunkText);

}  // namespace
}  // namespace kelvan
