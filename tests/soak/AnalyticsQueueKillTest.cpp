// An analytics writer killed at random points: the queue file keeps every record reported
// written, at most the one under way is lost, and the next run goes on from there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "backends/desktop/DurableFile.h"
#include "backends/desktop/analytics/AnalyticsQueue.h"
#include "backends/desktop/analytics/AnalyticsQueueFile.h"
#include "tests/soak/KilledWriter.h"
#include "tests/support/TempFolder.h"

namespace {

struct FileState {
    int last = 0;  // the "n" of the last whole record; records 1..last are all there
    bool ok = true;
};

// Checks the records hold n = 1, 2, ... without a gap, and only the last line may be torn.
FileState ReadState(const std::filesystem::path& path) {
    const backends::FileContents contents = backends::ReadWholeFile(path, 64u << 20);
    if (contents.status == backends::FileContents::Status::Missing) return {};
    EXPECT_EQ(contents.status, backends::FileContents::Status::Read) << contents.error;
    const backends::QueueFileContents read =
        backends::ReadQueueFileBytes(contents.bytes, backends::AnalyticsQueue::kMaxRecordBytes);
    FileState state;
    // A torn last line is the one being written; any other skipped line is damage.
    EXPECT_LE(read.skipped, read.tornLastLine ? 1u : 0u) << "damaged lines in the queue file";
    for (const backends::QueueFileRecord& record : read.records) {
        const auto json = nlohmann::json::parse(record.line);
        const int n = json.at("n").get<int>();
        EXPECT_EQ(n, state.last + 1) << "a record is missing before " << n;
        EXPECT_EQ(json.at("pad").get<std::string>().size(), static_cast<std::size_t>(n % 50) * 20);
        state.last = n;
    }
    state.ok = !::testing::Test::HasFailure();
    return state;
}

TEST(AnalyticsQueueKill, AKilledWriterLosesAtMostTheRecordBeingWritten) {
    testsupport::TempFolder folder;
    const std::filesystem::path path = folder / "analytics-queue.jsonl";
    std::mt19937 random(1225);
    const int rounds = soak::KillRounds(40);
    int inFile = 0;
    int appended = 0;
    for (int round = 0; round < rounds; ++round) {
        // A fresh file now and then keeps every load short.
        if (round % 200 == 199) {
            std::filesystem::remove(path);
            inFile = 0;
        }
        const int first = inFile + 1;
        const std::vector<int> reported = soak::RunAndKill(
            [&](int fd) {
                backends::AnalyticsQueue queue(path, 1'000'000,
                                               [](engine::LogLevel, const std::string&) {});
                for (int n = first;; ++n) {
                    nlohmann::ordered_json record = {{"kind", "event"},
                                                     {"name", "Soak"},
                                                     {"n", n},
                                                     {"pad", std::string(n % 50 * 20, 'x')}};
                    if (!queue.Append(std::move(record))) ::_exit(3);
                    soak::Report(fd, n);
                }
            },
            random, std::chrono::milliseconds(30));
        ASSERT_TRUE(reported.empty() || reported.back() != -1) << "the writer failed by itself";
        const int lastDone = reported.empty() ? inFile : reported.back();
        const FileState now = ReadState(path);
        ASSERT_TRUE(now.ok) << "after kill " << round + 1;
        ASSERT_TRUE(now.last == lastDone || now.last == lastDone + 1)
            << "kill " << round + 1 << ": file ends at record " << now.last << ", last written "
            << lastDone;
        appended += static_cast<int>(reported.size());
        inFile = now.last;
    }
    std::printf("%d kills, %d records written between them, none lost but the one under way\n",
                rounds, appended);
    RecordProperty("kills", rounds);
    RecordProperty("records", appended);
}

}  // namespace
