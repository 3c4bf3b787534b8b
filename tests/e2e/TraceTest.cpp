#include "Trace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

// A few lines as the trace writer writes them, and one that is no JSON object.
const Trace kTrace = Trace::FromText(
    R"({"t":0.000,"scene":"StartingScene","mode":"single"}
{"t":1.250,"tx":"17 01 C2 00"}
{"t":1.500,"shown":"functionUnavailablePopup","path":"MainMenuCanvas/functionUnavailablePopup"}
not a trace line "scene":"StartingScene"
{"t":2.000,"analytics":"Expression_Played","attributes":{"Expression":"BuddyControl_Seq_Happy"}}
{"t":2.500,"rx":"17 01 C2 00"}
{"t":3.000,"error":"line 2: the wait timed out"})");

struct WhereCase {
    const char* name;
    Where where;
    std::vector<std::size_t> lines;  // the lines it matches
};

class TraceWhere : public ::testing::TestWithParam<WhereCase> {};

TEST_P(TraceWhere, MatchesItsLinesAndNoOthers) {
    std::vector<std::size_t> matched;
    for (std::size_t i = 0; i < kTrace.size(); ++i)
        if (kTrace.Holds(i, GetParam().where)) matched.push_back(i);
    EXPECT_EQ(matched, GetParam().lines) << GetParam().where;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceWhere,
    ::testing::Values(
        WhereCase{"FieldIsText", {"scene", "StartingScene"}, {0}},
        WhereCase{"OnlyTheWholeTextIs", {"scene", "Starting"}, {}},
        WhereCase{"AnotherFieldsTextIsNot", {"rx", "StartingScene"}, {}},
        WhereCase{"Has", Where::Has("tx"), {1}},
        WhereCase{"StartsWith", Where::StartsWith("tx", "17 01 "), {1}},
        WhereCase{"EndsWith", Where::EndsWith("path", "/functionUnavailablePopup"), {2}},
        WhereCase{"Contains", Where::Contains("error", "timed out"), {6}},
        WhereCase{"And", Where("scene", "StartingScene").And("mode", "single"), {0}},
        WhereCase{"AndFails", Where("scene", "StartingScene").And("mode", "additive"), {}},
        WhereCase{"InsideAField", {"attributes/Expression", "BuddyControl_Seq_Happy"}, {4}},
        WhereCase{"NoTextIsNoMatch", {"attributes", "BuddyControl_Seq_Happy"}, {}},
        WhereCase{"TheTimeIsNoText", {"t", "1.250"}, {}}),
    [](const ::testing::TestParamInfo<WhereCase>& info) { return info.param.name; });

TEST(Trace, FindsCountsAndOrdersLines) {
    const Where packet{"rx", "17 01 C2 00"};
    EXPECT_EQ(kTrace.IndexOf(packet), 5u);
    EXPECT_EQ(kTrace.IndexOf(packet, 6), Trace::npos);
    EXPECT_EQ(kTrace.Count(Where::Contains("", "C2")), 0) << "no field without a name";
    EXPECT_EQ(kTrace.Count(Where::Contains("tx", "C2")), 1);
    EXPECT_TRUE(kTrace.HasInOrder({{"scene", "StartingScene"}, {"tx", "17 01 C2 00"}, packet}));
    EXPECT_FALSE(kTrace.HasInOrder({packet, {"tx", "17 01 C2 00"}}));
    EXPECT_FALSE(kTrace.HasInOrder({packet, packet})) << "each line counts once";
}

TEST(Trace, ReadsTheAppTimeOfALine) {
    EXPECT_DOUBLE_EQ(kTrace.TimeAt(1), 1.25);
    EXPECT_DOUBLE_EQ(kTrace.TimeOf({"rx", "17 01 C2 00"}), 2.5);
    EXPECT_DOUBLE_EQ(kTrace.TimeOf({"tx", "17 01 C2 00"}, 2), -1);
    EXPECT_DOUBLE_EQ(kTrace.TimeAt(3), -1) << "no JSON, no time";
    EXPECT_DOUBLE_EQ(kTrace.TimeAt(kTrace.size()), -1);
}

TEST(Trace, KeepsEveryLineAsWrittenForMessages) {
    ASSERT_EQ(kTrace.size(), 7u);
    EXPECT_EQ(kTrace.Text(3), R"(not a trace line "scene":"StartingScene")");
    EXPECT_TRUE(kTrace[3].is_null());
    EXPECT_EQ(kTrace.Dump().substr(0, kTrace.Text(0).size() + 1), kTrace.Text(0) + "\n");
    EXPECT_TRUE(Trace::FromText("").empty());
    EXPECT_EQ(Trace::FromText("{}\n").size(), 1u);
}

TEST(Trace, SaysWhatAWhereLooksFor) {
    std::ostringstream text;
    text << Where("scene", "PairingScene").And("mode", "additive") << "; "
         << Where::StartsWith("tx", "83 ") << "; " << Where::Has("rx");
    EXPECT_EQ(text.str(),
              R"("scene":"PairingScene", "mode":"additive"; "tx" starting with "83 "; "rx")");
}

}  // namespace
}  // namespace e2e
