#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace backends {

// Records waiting to be uploaded, oldest first, mirrored in a file of one JSON object per
// line so that a crash loses at most the record being written. Not thread-safe.
class AnalyticsQueue {
  public:
    using Report = std::function<void(engine::LogLevel, const std::string&)>;

    // Larger records are refused, longer lines in the file skipped.
    static constexpr std::size_t kMaxRecordBytes = 4096;
    // A larger file is set aside rather than read.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    struct Batch {
        std::vector<std::string> lines;
        std::uint64_t lastSeq = 0;
    };

    // Loads the file's whole records (damaged lines are skipped and reported); keeps at most
    // limit records, dropping the oldest.
    AnalyticsQueue(std::filesystem::path file, std::size_t limit, Report report);
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Adds the record (it gets its "seq"), dropping the oldest beyond the limit; false when
    // it is refused as too large.
    bool Append(nlohmann::ordered_json record);
    // The oldest records, at most count of them and about maxBytes together (at least one).
    Batch Front(std::size_t count, std::size_t maxBytes) const;
    // Forgets every record up to seq, in memory and in the file.
    void RemoveThrough(std::uint64_t seq);

    std::size_t Size() const { return records_.size(); }
    bool Empty() const { return records_.empty(); }
    const std::filesystem::path& File() const { return file_; }

  private:
    struct Record {
        std::uint64_t seq;
        std::string line;
        std::string label;  // kind and name, for log lines
    };

    void Load();
    void DropOldest();
    // Writes the line at the end of the file and syncs it.
    void AppendLine(const std::string& line);
    // Replaces the file by the records in memory.
    void Rewrite();
    void ReportWriteFailure(const std::string& why);
    void CloseFile();

    std::filesystem::path file_;
    std::size_t limit_;
    Report report_;
    std::deque<Record> records_;
    std::uint64_t nextSeq_ = 1;
    int fd_ = -1;
    // Lines in the file of records already dropped from memory.
    std::size_t staleLines_ = 0;
    // The file may end in a torn line, or could not be written: the next write replaces it.
    bool mustRewrite_ = false;
    bool reportedWriteFailure_ = false;
    // The file could be neither read nor set aside: writing would destroy it.
    bool memoryOnly_ = false;
};

}  // namespace backends
