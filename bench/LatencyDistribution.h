#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// A benchmark's latencies as a distribution: its median, 90th and 99th percentiles and maximum
// as counters (so they reach the table and its JSON), and a histogram of 10 ms bins, printed
// and as counters too.
namespace kelvan::bench {

inline constexpr int kLatencyBinMs = 10;
inline constexpr int kLatencyBins = 8;  // the last one holds everything from 70 ms up

// The value below which the given share of the sorted values lies (nearest rank).
inline double Percentile(const std::vector<double>& sorted, double share) {
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(sorted.size()));
    return sorted[std::min(sorted.size() - 1, rank)];
}

inline void ReportLatencies(benchmark::State& state, const std::string& title,
                            std::vector<double> ms) {
    if (ms.empty()) {
        state.SkipWithError("no latency was measured");
        return;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p90_ms"] = Percentile(ms, 0.9);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["changes"] = static_cast<double>(ms.size());
    std::vector<int> bins(kLatencyBins, 0);
    for (double value : ms)
        ++bins[static_cast<std::size_t>(
            std::clamp(static_cast<int>(value / kLatencyBinMs), 0, kLatencyBins - 1))];
    std::printf("%s: %zu changes, median %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                title.c_str(), ms.size(), Percentile(ms, 0.5), Percentile(ms, 0.9),
                Percentile(ms, 0.99), ms.back());
    const int widest = *std::max_element(bins.begin(), bins.end());
    for (int bin = 0; bin < kLatencyBins; ++bin) {
        const int from = bin * kLatencyBinMs;
        char range[24];
        if (bin + 1 < kLatencyBins)
            std::snprintf(range, sizeof range, "%3d-%-3d ms", from, from + kLatencyBinMs);
        else
            std::snprintf(range, sizeof range, "%3d+    ms", from);
        const int bar = widest ? (bins[bin] * 40 + widest - 1) / widest : 0;
        std::printf("  %s |%-40s| %d\n", range, std::string(bar, '#').c_str(), bins[bin]);
        char name[24];
        std::snprintf(name, sizeof name, "hist_%02d_ms", from);
        state.counters[name] = bins[bin];
    }
    std::fflush(stdout);
}

}  // namespace kelvan::bench
