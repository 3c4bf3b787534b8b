#include "backends/desktop/analytics/AnalyticsQueue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "backends/common/WriteAll.h"
#include "backends/desktop/DurableFile.h"
#include "backends/desktop/analytics/AnalyticsQueueFile.h"

namespace backends {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& value) {
    // Replaces bytes that are not UTF-8 instead of throwing: names and values come from callers.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::filesystem::path TemporaryFor(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

}  // namespace

AnalyticsQueue::AnalyticsQueue(std::filesystem::path file, std::size_t limit, Report report)
    : file_(std::move(file)), limit_(std::max<std::size_t>(limit, 1)), report_(std::move(report)) {
    Load();
}

AnalyticsQueue::~AnalyticsQueue() {
    CloseFile();
}

void AnalyticsQueue::Load() {
    FileContents contents = ReadWholeFile(file_, kMaxFileBytes);
    using Status = FileContents::Status;
    if (contents.status == Status::Missing) return;
    if (contents.status != Status::Read) {
        if (const auto aside = MoveAside(file_)) {
            report_(engine::LogLevel::Warning,
                    "Analytics: the queue file was set aside unread (" + contents.error + ")");
        } else {
            memoryOnly_ = true;
            report_(engine::LogLevel::Error, "Analytics: the queue file can be neither read (" +
                                                 contents.error + ") nor set aside (" +
                                                 aside.error().text() +
                                                 "); records are kept in memory only");
        }
        return;
    }

    QueueFileContents read = ReadQueueFileBytes(contents.bytes, kMaxRecordBytes);
    // A last line without its line feed was being written when the app ended; whole or not,
    // the next record must not be glued to it.
    if (read.tornLastLine) mustRewrite_ = true;
    for (QueueFileRecord& record : read.records)
        records_.push_back({record.seq, std::move(record.line), std::move(record.label)});
    const std::size_t skipped = read.skipped;
    if (skipped > 0) {
        mustRewrite_ = true;
        report_(engine::LogLevel::Warning,
                "Analytics: skipped " + std::to_string(skipped) +
                    " damaged line(s) of the queue file; the other records are kept");
    }
    if (records_.size() > limit_) {
        const std::size_t excess = records_.size() - limit_;
        records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(excess));
        mustRewrite_ = true;
        report_(engine::LogLevel::Warning, "Analytics: the queue file held more than " +
                                               std::to_string(limit_) + " records; dropped the " +
                                               std::to_string(excess) + " oldest");
    }
    if (!records_.empty()) nextSeq_ = records_.back().seq + 1;
    if (mustRewrite_) Rewrite();
}

bool AnalyticsQueue::Append(nlohmann::ordered_json record) {
    Json line = {{"seq", nextSeq_}};
    for (auto& [key, value] : record.items())
        if (key != "seq") line[key] = std::move(value);
    std::string text = Dump(line);
    std::string label = QueueRecordLabel(line);
    if (text.size() > kMaxRecordBytes) {
        report_(engine::LogLevel::Warning,
                "Analytics: a record of " + std::to_string(text.size()) + " bytes is over the " +
                    std::to_string(kMaxRecordBytes) + "-byte limit and was not kept: " + label);
        return false;
    }
    if (records_.size() >= limit_) DropOldest();
    records_.push_back({nextSeq_++, std::move(text), std::move(label)});
    if (mustRewrite_ || staleLines_ >= std::max<std::size_t>(limit_ / 10, 1))
        Rewrite();
    else
        AppendLine(records_.back().line);
    return true;
}

void AnalyticsQueue::DropOldest() {
    report_(engine::LogLevel::Warning,
            "Analytics: the queue holds its limit of " + std::to_string(limit_) +
                " records; dropped the oldest (" + records_.front().label + ")");
    records_.pop_front();
    // Its line stays in the file until the next rewrite; loading keeps only the newest anyway.
    ++staleLines_;
}

AnalyticsQueue::Batch AnalyticsQueue::Front(std::size_t count, std::size_t maxBytes) const {
    Batch batch;
    std::size_t bytes = 0;
    for (const Record& record : records_) {
        if (batch.lines.size() >= count) break;
        if (!batch.lines.empty() && bytes + record.line.size() > maxBytes) break;
        bytes += record.line.size();
        batch.lines.push_back(record.line);
        batch.lastSeq = record.seq;
    }
    return batch;
}

void AnalyticsQueue::RemoveThrough(std::uint64_t seq) {
    bool removed = false;
    while (!records_.empty() && records_.front().seq <= seq) {
        records_.pop_front();
        removed = true;
    }
    if (removed || staleLines_ > 0) Rewrite();
}

void AnalyticsQueue::AppendLine(const std::string& line) {
    if (memoryOnly_) return;
    if (fd_ < 0)
        fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // One write of the whole line: a crash leaves it whole or as a torn last line.
    const bool written = fd_ >= 0 && WriteAll(fd_, line + '\n') && ::fdatasync(fd_) == 0;
    if (!written) {
        const int code = errno;
        CloseFile();
        mustRewrite_ = true;
        ReportWriteFailure(std::generic_category().message(code));
        return;
    }
    reportedWriteFailure_ = false;
}

void AnalyticsQueue::Rewrite() {
    if (memoryOnly_) return;
    // The descriptor would keep writing to the replaced file.
    CloseFile();
    std::string bytes;
    for (const Record& record : records_) {
        bytes += record.line;
        bytes += '\n';
    }
    if (const auto replaced = ReplaceFileDurably(file_, TemporaryFor(file_), bytes, {});
        !replaced) {
        mustRewrite_ = true;
        ReportWriteFailure(replaced.error().text());
        return;
    }
    mustRewrite_ = false;
    staleLines_ = 0;
    reportedWriteFailure_ = false;
}

void AnalyticsQueue::ReportWriteFailure(const std::string& why) {
    if (reportedWriteFailure_) return;
    reportedWriteFailure_ = true;
    report_(engine::LogLevel::Error, "Analytics: cannot write the queue file (" + why +
                                         "); records are kept in memory until it can be");
}

void AnalyticsQueue::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace backends
