#include <set>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "localization/StringTableParser.h"

namespace kelvan::fuzz {

namespace {

bool Trimmed(const std::string& text) {
    constexpr std::string_view blanks = " \t\r\n";
    return text.empty() || (blanks.find(text.front()) == std::string_view::npos &&
                            blanks.find(text.back()) == std::string_view::npos);
}

void Check(std::string_view text, char delimiter) {
    const ParsedStringTable table = ParseStringTable(text, delimiter);
    std::set<std::string> keys;
    for (const StringTableRecord& record : table.records) {
        // Each key once, both fields trimmed, and nothing longer than the file.
        KELVAN_FUZZ_CHECK(keys.insert(record.key).second);
        KELVAN_FUZZ_CHECK(Trimmed(record.key) && Trimmed(record.text));
        KELVAN_FUZZ_CHECK(record.key.size() + record.text.size() <= text.size());
    }
    if (table.repeatedKey) KELVAN_FUZZ_CHECK(keys.count(*table.repeatedKey) == 1);
}

}  // namespace

// A string table file with the usual delimiter, and with the first byte as the delimiter.
void StringTable(Bytes data) {
    const std::string_view text = AsText(data);
    Check(text, '|');
    if (!text.empty()) Check(text.substr(1), text[0]);
}

}  // namespace kelvan::fuzz
