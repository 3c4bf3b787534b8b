#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvan {

// One key and its text, as a string table holds them.
struct StringTableRecord {
    std::string key;
    std::string text;
    bool operator==(const StringTableRecord&) const = default;
};

// The records of a string table in file order; a repeated key ends the table there.
struct ParsedStringTable {
    std::vector<StringTableRecord> records;
    // The first key met a second time; nothing from that record on is read.
    std::optional<std::string> repeatedKey;
};

// The separator that ends each record: a record may span several lines.
inline constexpr std::string_view STRING_TABLE_RECORD_SEPARATOR = ";|||\n";

// Reads a string table: records cut at each separator; a record without the delimiter is
// skipped; otherwise the key is the first delimited piece and the text the second, both
// trimmed of spaces, tabs and line ends, later pieces ignored. Markup passes unchanged.
ParsedStringTable ParseStringTable(std::string_view text, char delimiter = '|');

}  // namespace kelvan
