#include "backends/desktop/analytics/AnalyticsQueueFile.h"

namespace backends {

using Json = nlohmann::ordered_json;

std::string QueueRecordLabel(const Json& record) {
    std::string label = "record";
    if (const auto kind = record.find("kind"); kind != record.end() && kind->is_string())
        label = kind->get<std::string>();
    for (const char* key : {"name", "attribute"}) {
        const auto found = record.find(key);
        if (found != record.end() && found->is_string()) label += " " + found->get<std::string>();
    }
    return label;
}

QueueFileContents ReadQueueFileBytes(std::string_view bytes, std::size_t maxLineBytes) {
    QueueFileContents contents;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
            contents.tornLastLine = true;
        }
        const std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (line.size() > maxLineBytes) {
            ++contents.skipped;
            continue;
        }
        const Json record = Json::parse(line, nullptr, false);
        const std::uint64_t previous = contents.records.empty() ? 0 : contents.records.back().seq;
        const auto seq = record.is_object() ? record.find("seq") : record.end();
        const auto kind = record.is_object() ? record.find("kind") : record.end();
        if (record.is_discarded() || !record.is_object() || seq == record.end() ||
            !seq->is_number_unsigned() || seq->get<std::uint64_t>() <= previous ||
            kind == record.end() || !kind->is_string()) {
            ++contents.skipped;
            continue;
        }
        contents.records.push_back(
            {seq->get<std::uint64_t>(), std::string(line), QueueRecordLabel(record)});
    }
    return contents;
}

}  // namespace backends
