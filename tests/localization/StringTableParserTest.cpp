#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "localization/StringTableParser.h"

namespace kelvan {
// Prints a record in failure messages.
void PrintTo(const StringTableRecord& r, std::ostream* out) {
    *out << "{\"" << r.key << "\", \"" << r.text << "\"}";
}
}  // namespace kelvan

namespace {

using kelvan::ParseStringTable;
using kelvan::StringTableRecord;
using Records = std::vector<StringTableRecord>;

struct FormatCase {
    const char* rule;
    std::string table;
    Records records;
    std::optional<std::string> repeatedKey = std::nullopt;
};

const std::vector<FormatCase>& FormatCases() {
    static const std::vector<FormatCase> cases{
        {"one record gives its key and text", "A|x;|||\n", {{"A", "x"}}},
        {"records keep file order", "B|2;|||\nA|1;|||\n", {{"B", "2"}, {"A", "1"}}},
        {"outer white space goes, inner line breaks stay",
         "A|  \n first\nsecond \n\t;|||\n",
         {{"A", "first\nsecond"}}},
        {"the key is trimmed too", "\n\n  A \t|x;|||\n", {{"A", "x"}}},
        {"only the text between the first and second delimiter counts",
         "A|one|two|three;|||\n",
         {{"A", "one"}}},
        {"a last record without its separator still counts",
         "A|x;|||\nB|y",
         {{"A", "x"}, {"B", "y"}}},
        {"a record without a delimiter is skipped",
         "a free comment;|||\nA|x;|||\n\n;|||\n",
         {{"A", "x"}}},
        {"empty records are ignored", ";|||\n;|||\nA|x;|||\n;|||\n", {{"A", "x"}}},
        {"a leading delimiter gives the empty key", "|x;|||\n", {{"", "x"}}},
        {"nothing after the delimiter gives an empty text", "A|;|||\n", {{"A", ""}}},
        {"the separator needs its line feed", "A|x;|||B|y;|||\n", {{"A", "x;"}}},
        {"a carriage return before the separator is trimmed", "A|x\r;|||\n", {{"A", "x"}}},
        {"carriage-return line ends do not separate records",
         "A|x;|||\r\nB|y;|||\r\n",
         {{"A", "x;"}}},
        {"free text without its separator runs into the next key",
         "note\nA|x;|||\n",
         {{"note\nA", "x"}}},
        {"markup and backslashes pass through unchanged",
         "A|<b>Hi</b> \u2022 <sprite=0> \\n \u2122;|||\n",
         {{"A", "<b>Hi</b> \u2022 <sprite=0> \\n \u2122"}}},
        {"keys differing in letter case are different keys",
         "A|1;|||\na|2;|||\n",
         {{"A", "1"}, {"a", "2"}}},
        {"a byte-order mark is not part of the first key",
         "\xEF\xBB\xBF"
         "A|x;|||\n",
         {{"A", "x"}}},
        {"an empty table has no records", "", {}},
        {"a repeated key ends the table there, keeping what came before",
         "A|1;|||\nB|2;|||\nA|3;|||\nC|4;|||\n",
         {{"A", "1"}, {"B", "2"}},
         "A"},
        {"keys are compared after trimming", "A|1;|||\n A |2;|||\n", {{"A", "1"}}, "A"},
        {"two empty keys repeat", "|1;|||\n|2;|||\n", {{"", "1"}}, ""},
    };
    return cases;
}

TEST(StringTableFormat, FollowsEveryRecordRule) {
    for (const FormatCase& c : FormatCases()) {
        const auto parsed = ParseStringTable(c.table);
        EXPECT_EQ(parsed.records, c.records) << c.rule;
        EXPECT_EQ(parsed.repeatedKey, c.repeatedKey) << c.rule;
    }
}

TEST(StringTableFormat, SplitsAtTheDelimiterItIsGiven) {
    const auto parsed = ParseStringTable("A#x|y#z;|||\nno delimiter here;|||\n", '#');
    EXPECT_EQ(parsed.records, (Records{{"A", "x|y"}}));
}

}  // namespace
