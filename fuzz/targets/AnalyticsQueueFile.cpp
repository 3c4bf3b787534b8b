#include <algorithm>
#include <string>

#include "backends/desktop/analytics/AnalyticsQueue.h"
#include "backends/desktop/analytics/AnalyticsQueueFile.h"
#include "fuzz/FuzzTargets.h"

namespace kelvan::fuzz {

// The analytics queue file as read at start: its whole records, and the file the queue writes
// back from them, which must read as the same records with nothing skipped.
void AnalyticsQueueFile(Bytes data) {
    constexpr std::size_t kMaxLine = backends::AnalyticsQueue::kMaxRecordBytes;
    const std::string_view bytes = AsText(data);
    const backends::QueueFileContents read = backends::ReadQueueFileBytes(bytes, kMaxLine);
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    KELVAN_FUZZ_CHECK(read.records.size() + read.skipped <= lines);
    KELVAN_FUZZ_CHECK(read.tornLastLine == (!bytes.empty() && bytes.back() != '\n'));

    std::string rewritten;
    std::uint64_t previous = 0;
    for (const backends::QueueFileRecord& record : read.records) {
        KELVAN_FUZZ_CHECK(record.seq > previous);
        KELVAN_FUZZ_CHECK(!record.line.empty() && record.line.size() <= kMaxLine);
        KELVAN_FUZZ_CHECK(record.line.find('\n') == std::string::npos);
        previous = record.seq;
        rewritten += record.line;
        rewritten += '\n';
    }
    const backends::QueueFileContents again = backends::ReadQueueFileBytes(rewritten, kMaxLine);
    KELVAN_FUZZ_CHECK(again.skipped == 0 && !again.tornLastLine);
    KELVAN_FUZZ_CHECK(again.records.size() == read.records.size());
    for (std::size_t i = 0; i < again.records.size(); ++i) {
        KELVAN_FUZZ_CHECK(again.records[i].seq == read.records[i].seq);
        KELVAN_FUZZ_CHECK(again.records[i].label == read.records[i].label);
    }
}

}  // namespace kelvan::fuzz
