#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelvan::benchtable {

// One figure with its goal, as bench/targets.txt lists it.
struct Target {
    std::string name;
    // A benchmark's name, or a prefix ending in '*' for the worst of several.
    std::string benchmark;
    // "time" (real time per iteration) or the name of one of the benchmark's counters.
    std::string measure;
    std::string unit;        // for "time": ns, us, ms or s
    std::string comparison;  // "<", "<=" or "="
    double limit = 0;
};

// A figure measured against its goal; no value when its benchmark did not run or failed.
struct Row {
    Target target;
    std::optional<double> value;
    std::string note;
    bool met = false;
    // The counters of the run the value came from (a latency's whole distribution, say).
    std::map<std::string, double> counters;
};

// The targets file: "NAME | BENCHMARK | MEASURE | UNIT | COMPARISON LIMIT" a line, '#' comments.
// Nothing, with the line and the reason in error, for a line it cannot read.
std::optional<std::vector<Target>> ParseTargets(std::string_view text, std::string& error);

// Each target's value from Google Benchmark's JSON output.
std::vector<Row> Evaluate(const std::vector<Target>& targets, const nlohmann::json& results);

// The rows as a text table: name, value, target, met.
std::string FormatTable(const std::vector<Row>& rows);
nlohmann::json ToJson(const std::vector<Row>& rows);

}  // namespace kelvan::benchtable
