/*
 * Turns a list of goals and a benchmark run's JSON into a verdict per goal. ParseTargets reads the
 * goals and stops at the first line it can't read; Evaluate then makes one Row per Target, in the
 * same order, and FormatTable and ToJson render those rows without judging anything again.
 * Evaluate relies on what ParseTargets has checked, namely a known comparison and, for a time, a
 * known unit, so targets built by hand must keep to the same rules.
 */
#include "tools/benchtable/BenchTable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>

namespace kelvan::benchtable {

namespace {

// The result is a view into the caller's text. '\r' counts as blank, so files with CRLF line ends
// read the same.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Empty fields are kept, so the count is the number of bars plus one: "a | | b" gives "a", "" and
// "b". That is how a target can leave its unit blank.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto bar = line.find('|');
        fields.push_back(Trim(line.substr(0, bar)));
        if (bar == std::string_view::npos) return fields;
        line.remove_prefix(bar + 1);
    }
}

std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: for "5ms" from_chars stops at the "m", so the result is
    // nothing rather than 5.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Seconds per one of Google Benchmark's time units.
std::optional<double> SecondsPer(std::string_view unit) {
    static const std::map<std::string_view, double> units = {
        {"ns", 1e-9}, {"us", 1e-6}, {"ms", 1e-3}, {"s", 1.0}};
    const auto found = units.find(unit);
    if (found == units.end()) return std::nullopt;
    return found->second;
}

// "BM_A*" takes each name that starts with "BM_A". Without the star, "BM_A" takes "BM_A" and
// "BM_A/iterations:1" but not "BM_A/64", which is a benchmark with another argument.
bool Matches(const Target& target, const std::string& name) {
    if (target.benchmark.ends_with('*'))
        return name.starts_with(
            std::string_view(target.benchmark).substr(0, target.benchmark.size() - 1));
    // "NAME/iterations:1" and the like are the same benchmark.
    return name == target.benchmark || name.starts_with(target.benchmark + "/iterations:") ||
           name.starts_with(target.benchmark + "/real_time");
}

bool Meets(const Target& target, double value) {
    if (target.comparison == "<") return value < target.limit;
    if (target.comparison == "<=") return value <= target.limit;
    // What is left is "=", compared exactly and without a tolerance.
    return value == target.limit;
}

// Four significant digits, for display only: 123456 becomes "1.235e+05". Meets works on the
// unrounded value, so 5.0004 against "<= 5" is shown as 5 and still misses.
std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

std::string TargetText(const Target& target) {
    return target.comparison + " " + FormatNumber(target.limit) +
           (target.unit.empty() ? "" : " " + target.unit);
}

// The numbers of a run that are its own counters, not Google Benchmark's bookkeeping.
std::map<std::string, double> CountersOf(const nlohmann::json& run) {
    static const std::set<std::string> bookkeeping = {"family_index", "per_family_instance_index",
                                                      "repetitions",  "repetition_index",
                                                      "threads",      "iterations",
                                                      "real_time",    "cpu_time"};
    std::map<std::string, double> counters;
    for (const auto& [key, value] : run.items())
        if (value.is_number() && !bookkeeping.count(key)) counters[key] = value.get<double>();
    return counters;
}

}  // namespace

std::optional<std::vector<Target>> ParseTargets(std::string_view text, std::string& error) {
    std::vector<Target> targets;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline; then the rest of the text is consumed, which ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A '#' starts a comment anywhere in the line, so no field can contain one. Skipped lines
        // have already been counted, which keeps the number in an error message right.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const auto fields = SplitFields(line);
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        if (fields.size() != 5) return fail("expected NAME | BENCHMARK | MEASURE | UNIT | GOAL");
        Target target{std::string(fields[0]),
                      std::string(fields[1]),
                      std::string(fields[2]),
                      std::string(fields[3]),
                      "",
                      0};
        if (target.name.empty() || target.benchmark.empty() || target.measure.empty())
            return fail("a name, a benchmark and a measure are needed");
        // Evaluate dereferences SecondsPer(target.unit) for a time without looking, so an unknown
        // unit has to be refused here.
        if (target.measure == "time" && !SecondsPer(target.unit))
            return fail("a time needs the unit ns, us, ms or s");
        const std::string_view goal = fields[4];
        // "<=" must be tried before "<": "<= 5" also starts with "<", and the limit would then be
        // read from "= 5" and fail.
        for (const char* comparison : {"<=", "<", "="}) {
            if (!goal.starts_with(comparison)) continue;
            target.comparison = comparison;
            const auto limit = Number(Trim(goal.substr(target.comparison.size())));
            if (!limit) return fail("the goal's limit is no number");
            target.limit = *limit;
            break;
        }
        if (target.comparison.empty()) return fail("the goal starts with <, <= or =");
        targets.push_back(std::move(target));
    }
    return targets;
}

std::vector<Row> Evaluate(const std::vector<Target>& targets, const nlohmann::json& results) {
    std::vector<Row> rows;
    const nlohmann::json* runs = results.contains("benchmarks") ? &results["benchmarks"] : nullptr;
    for (const Target& target : targets) {
        Row row{target, std::nullopt, "", false, {}};
        if (runs && runs->is_array()) {
            for (const nlohmann::json& run : *runs) {
                // Aggregates such as mean or median carry another run_type and are passed over; a
                // run without the entry counts as an iteration.
                if (!run.is_object() || run.value("run_type", "iteration") != "iteration") continue;
                const std::string name = run.value("name", "");
                if (!Matches(target, name)) continue;
                // One failed run voids the whole target, even if earlier runs gave a value, so a
                // prefix target can't pass on its surviving runs.
                if (run.value("error_occurred", false)) {
                    row.note = name + ": " + run.value("error_message", "failed");
                    row.value.reset();
                    row.counters.clear();
                    break;
                }
                std::optional<double> value;
                if (target.measure == "time") {
                    const auto unit = SecondsPer(run.value("time_unit", "ns"));
                    // Goes through seconds into the target's unit: 2500 us for a target in ms is
                    // 2500 * 1e-6 / 1e-3 = 2.5.
                    if (unit && run.contains("real_time") && run["real_time"].is_number())
                        value = run["real_time"].get<double>() * *unit / *SecondsPer(target.unit);
                } else if (run.contains(target.measure) && run[target.measure].is_number()) {
                    value = run[target.measure].get<double>();
                }
                if (!value) continue;
                // Of several runs, the worst one counts.
                if (row.value && *value <= *row.value) continue;
                row.value = *value;
                row.counters = CountersOf(run);
            }
        }
        // Without a value met stays false, and a failure's note is kept. "not run" also covers
        // runs that matched but lacked the measure.
        if (row.value)
            row.met = Meets(target, *row.value);
        else if (row.note.empty())
            row.note = "not run";
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string FormatTable(const std::vector<Row>& rows) {
    std::size_t width = 4;
    for (const Row& row : rows)
        width = std::max(width, row.target.name.size());
    // Longer text is left whole rather than cut, so it pushes the columns after it to the right.
    const auto pad = [](std::string text, std::size_t to) {
        if (text.size() < to) text.append(to - text.size(), ' ');
        return text;
    };
    std::string table =
        pad("name", width) + "  " + pad("value", 14) + "  " + pad("target", 14) + "  met\n";
    for (const Row& row : rows) {
        const std::string value =
            row.value
                ? FormatNumber(*row.value) + (row.target.unit.empty() ? "" : " " + row.target.unit)
                : "-";
        table += pad(row.target.name, width) + "  " + pad(value, 14) + "  " +
                 pad(TargetText(row.target), 14) + "  " +
                 (row.value ? (row.met ? "yes" : "NO") : "no (" + row.note + ")") + "\n";
    }
    return table;
}

nlohmann::json ToJson(const std::vector<Row>& rows) {
    nlohmann::json figures = nlohmann::json::array();
    for (const Row& row : rows) {
        nlohmann::json figure = {
            {"name", row.target.name},          {"benchmark", row.target.benchmark},
            {"measure", row.target.measure},    {"unit", row.target.unit},
            {"target", TargetText(row.target)}, {"met", row.met}};
        // The key is present even without a value, as null, whereas note and counters are left out
        // when empty.
        figure["value"] = row.value ? nlohmann::json(*row.value) : nlohmann::json(nullptr);
        if (!row.note.empty()) figure["note"] = row.note;
        if (!row.counters.empty()) figure["counters"] = row.counters;
        figures.push_back(std::move(figure));
    }
    return {{"figures", std::move(figures)}};
}

}  // namespace kelvan::benchtable
