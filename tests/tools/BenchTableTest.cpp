#include <gtest/gtest.h>

#include "tools/benchtable/BenchTable.h"

namespace kelvan::benchtable {
namespace {

using Json = nlohmann::json;

std::vector<Target> Parse(std::string_view text) {
    std::string error;
    auto targets = ParseTargets(text, error);
    EXPECT_TRUE(targets.has_value()) << error;
    return targets.value_or(std::vector<Target>{});
}

Json BenchRun(const std::string& name, double realTime, const std::string& unit,
              Json counters = {}) {
    Json run = {
        {"name", name}, {"run_type", "iteration"}, {"real_time", realTime}, {"time_unit", unit}};
    for (auto& [key, value] : counters.items())
        run[key] = value;
    return run;
}

TEST(BenchTable, ReadsTheTargetsFileAndRefusesBadLines) {
    const auto targets = Parse(
        "# goals\n\nFrame | BM_Frame/0 | time | us | < 50  # a comment\n"
        "Allocations | Encode/* | allocs_per_iter |  | = 0\n");
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].name, "Frame");
    EXPECT_EQ(targets[0].benchmark, "BM_Frame/0");
    EXPECT_EQ(targets[0].comparison, "<");
    EXPECT_EQ(targets[0].limit, 50);
    EXPECT_EQ(targets[1].unit, "");
    EXPECT_EQ(targets[1].comparison, "=");

    for (const char* bad :
         {"a | b | time | us\n", "a | b | time | minutes | < 1\n", "a | b | time | us | 50\n",
          "a | b | time | us | < fifty\n", " | b | time | us | < 5\n"}) {
        std::string error;
        EXPECT_FALSE(ParseTargets(bad, error).has_value()) << bad;
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
}

TEST(BenchTable, MeasuresEachFigureAgainstItsGoal) {
    const auto targets = Parse(
        "Frame | BM_Frame | time | us | < 50\n"
        "Slow frame | BM_Slow | time | ms | <= 2\n"
        "Latency | BM_Latency | p99_ms | ms | <= 66.7\n"
        "Allocations | Encode/* | allocs_per_iter | | = 0\n"
        "Missing | BM_NotRun | time | us | < 1\n"
        "Failed | BM_Failed | time | us | < 1\n");
    const Json results = {{"benchmarks",
                           {BenchRun("BM_Frame/iterations:20000", 41000, "ns"),
                            BenchRun("BM_Frame_mean", 1, "ns"),
                            BenchRun("BM_Slow", 2.5, "ms"),
                            BenchRun("BM_Latency/iterations:1", 9, "ms", {{"p99_ms", 50.1}}),
                            BenchRun("Encode/A", 10, "ns", {{"allocs_per_iter", 0}}),
                            BenchRun("Encode/B", 10, "ns", {{"allocs_per_iter", 1}}),
                            {{"name", "BM_Failed"},
                             {"run_type", "iteration"},
                             {"error_occurred", true},
                             {"error_message", "the scenario failed"}}}}};
    const auto rows = Evaluate(targets, results);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_DOUBLE_EQ(rows[0].value.value_or(-1), 41);  // ns to us; BM_Frame_mean is another one
    EXPECT_TRUE(rows[0].met);
    EXPECT_DOUBLE_EQ(rows[1].value.value_or(-1), 2.5);
    EXPECT_FALSE(rows[1].met);
    EXPECT_TRUE(rows[2].met);
    EXPECT_DOUBLE_EQ(rows[3].value.value_or(-1), 1);  // the worst of the two
    EXPECT_FALSE(rows[3].met);
    EXPECT_FALSE(rows[4].value);
    EXPECT_EQ(rows[4].note, "not run");
    EXPECT_FALSE(rows[5].met);
    EXPECT_NE(rows[5].note.find("the scenario failed"), std::string::npos);

    const std::string table = FormatTable(rows);
    EXPECT_NE(table.find("name"), std::string::npos);
    EXPECT_NE(table.find("Frame"), std::string::npos);
    EXPECT_NE(table.find("NO"), std::string::npos);
    const Json json = ToJson(rows);
    ASSERT_EQ(json["figures"].size(), 6u);
    EXPECT_EQ(json["figures"][0]["target"], "< 50 us");
    EXPECT_EQ(json["figures"][0]["met"], true);
    EXPECT_TRUE(json["figures"][4]["value"].is_null());
}

// A latency's row carries its whole distribution: the counters of the run its value came from
// (the worst of several), without Google Benchmark's own bookkeeping.
TEST(BenchTable, KeepsTheCountersOfTheRunTheValueCameFrom) {
    const auto targets = Parse(
        "Latency | BM_Latency/* | p99_ms | ms | <= 66.7\n"
        "Frame | BM_Frame | time | us | < 50\n");
    Json worse = BenchRun("BM_Latency/B", 9, "ms", {{"p99_ms", 60}, {"median_ms", 43.3}});
    worse["iterations"] = 1;
    worse["cpu_time"] = 8;
    const Json results = {
        {"benchmarks",
         {BenchRun("BM_Latency/A", 9, "ms", {{"p99_ms", 50}, {"median_ms", 17}}), worse,
          BenchRun("BM_Latency/C", 9, "ms", {{"p99_ms", 40}, {"median_ms", 10}}),
          BenchRun("BM_Frame", 41, "us")}}};
    const auto rows = Evaluate(targets, results);
    ASSERT_EQ(rows.size(), 2u);
    const std::map<std::string, double> expected{{"median_ms", 43.3}, {"p99_ms", 60}};
    EXPECT_EQ(rows[0].counters, expected);
    EXPECT_TRUE(rows[1].counters.empty());
    const Json json = ToJson(rows);
    EXPECT_EQ(json["figures"][0]["counters"]["median_ms"], 43.3);
    EXPECT_FALSE(json["figures"][1].contains("counters"));
}

}  // namespace
}  // namespace kelvan::benchtable
