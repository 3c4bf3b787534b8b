#include "localization/StringTableParser.h"

#include <unordered_set>

namespace kelvan {

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n";
// Editors put a byte-order mark in front of UTF-8 files; it is no part of the first key.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view piece) {
    const auto first = piece.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    const auto last = piece.find_last_not_of(kWhiteSpace);
    return piece.substr(first, last - first + 1);
}

// The piece of `record` between the delimiter number `index` - 1 and number `index`.
std::string_view Piece(std::string_view record, char delimiter, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const auto cut = record.find(delimiter, start);
        if (cut == std::string_view::npos) return {};
        start = cut + 1;
    }
    return record.substr(start, record.find(delimiter, start) - start);
}

}  // namespace

ParsedStringTable ParseStringTable(std::string_view text, char delimiter) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    ParsedStringTable table;
    std::unordered_set<std::string_view> seen;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find(STRING_TABLE_RECORD_SEPARATOR, start);
        const auto record = text.substr(start, end - start);
        start = end == std::string_view::npos ? text.size()
                                              : end + STRING_TABLE_RECORD_SEPARATOR.size();

        if (record.find(delimiter) == std::string_view::npos) continue;
        const auto key = Trim(Piece(record, delimiter, 0));
        if (!seen.insert(key).second) {
            table.repeatedKey = std::string(key);
            break;
        }
        table.records.push_back({std::string(key), std::string(Trim(Piece(record, delimiter, 1)))});
    }
    return table;
}

}  // namespace kelvan
