#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace backends {

// One record of the analytics queue file: its sequence number, its line and a label for logs.
struct QueueFileRecord {
    std::uint64_t seq = 0;
    std::string line;
    std::string label;  // kind and name
};

// What the bytes of a queue file hold: its whole records in order, and what was left out.
struct QueueFileContents {
    std::vector<QueueFileRecord> records;
    std::size_t skipped = 0;
    // The last line had no line feed: it was being written when the app ended.
    bool tornLastLine = false;
};

// Reads the queue file's bytes, one JSON object per line: a line longer than maxLineBytes, one
// that is no object with an increasing unsigned "seq" and a string "kind", is skipped.
QueueFileContents ReadQueueFileBytes(std::string_view bytes, std::size_t maxLineBytes);

// A record's kind and name (or attribute), for log lines.
std::string QueueRecordLabel(const nlohmann::ordered_json& record);

}  // namespace backends
