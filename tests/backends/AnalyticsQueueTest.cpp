#include "backends/desktop/analytics/AnalyticsQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

using backends::AnalyticsQueue;
using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testsupport::ReadFile;
using testsupport::WriteFile;

class AnalyticsQueueTest : public ::testing::Test {
  protected:
    std::unique_ptr<AnalyticsQueue> Open(std::size_t limit = 100) {
        return std::make_unique<AnalyticsQueue>(
            file, limit,
            [this](engine::LogLevel, const std::string& text) { reports.push_back(text); });
    }

    static Json Event(const std::string& name) { return {{"kind", "event"}, {"name", name}}; }

    // The names of the queued records, oldest first.
    static std::vector<std::string> Names(const AnalyticsQueue& queue) {
        std::vector<std::string> names;
        for (const std::string& line : queue.Front(queue.Size() + 1, 1u << 30).lines)
            names.push_back(Json::parse(line).value("name", std::string()));
        return names;
    }

    std::vector<std::string> FileLines() const {
        std::vector<std::string> lines;
        const std::string bytes = ReadFile(file);
        std::size_t start = 0;
        while (start < bytes.size()) {
            const std::size_t end = bytes.find('\n', start);
            lines.push_back(bytes.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }

    testsupport::TempFolder folder;
    std::filesystem::path file = folder.Path() / "queue.jsonl";
    std::vector<std::string> reports;
};

TEST_F(AnalyticsQueueTest, RecordsSurviveAReloadInOrder) {
    {
        auto queue = Open();
        for (const char* name : {"A", "B", "C"})
            ASSERT_TRUE(queue->Append(Event(name)));
    }
    auto queue = Open();
    EXPECT_THAT(Names(*queue), ElementsAre("A", "B", "C"));
    EXPECT_THAT(reports, IsEmpty());
}

TEST_F(AnalyticsQueueTest, EachLineIsOneJsonObjectWithItsSequenceNumberFirst) {
    auto queue = Open();
    queue->Append(Event("A"));
    queue->Append({{"seq", 99}, {"kind", "event"}, {"name", "B"}});
    EXPECT_THAT(FileLines(), ElementsAre(R"({"seq":1,"kind":"event","name":"A"})",
                                         R"({"seq":2,"kind":"event","name":"B"})"));
}

TEST_F(AnalyticsQueueTest, ATornLastLineIsSkippedAndTheEarlierRecordsSurvive) {
    {
        auto queue = Open();
        for (const char* name : {"A", "B", "C"})
            queue->Append(Event(name));
    }
    const std::string bytes = ReadFile(file);
    WriteFile(file, bytes.substr(0, bytes.size() - 9));  // the crash cut "C" short

    auto queue = Open();
    EXPECT_THAT(Names(*queue), ElementsAre("A", "B"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("skipped 1 damaged line"));

    // The next record starts on a line of its own.
    queue->Append(Event("D"));
    queue.reset();
    EXPECT_THAT(Names(*Open()), ElementsAre("A", "B", "D"));
}

TEST_F(AnalyticsQueueTest, AWholeLastLineWithoutItsLineFeedIsKept) {
    {
        auto queue = Open();
        queue->Append(Event("A"));
        queue->Append(Event("B"));
    }
    const std::string bytes = ReadFile(file);
    WriteFile(file, bytes.substr(0, bytes.size() - 1));
    {
        auto queue = Open();
        EXPECT_THAT(Names(*queue), ElementsAre("A", "B"));
        queue->Append(Event("C"));
    }
    EXPECT_THAT(Names(*Open()), ElementsAre("A", "B", "C"));
    EXPECT_THAT(reports, IsEmpty());
}

struct DamagedLineCase {
    const char* name;
    std::string line;
};

void PrintTo(const DamagedLineCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedLineTest : public AnalyticsQueueTest,
                        public ::testing::WithParamInterface<DamagedLineCase> {};

TEST_P(DamagedLineTest, IsSkippedAndTheOtherRecordsAreKept) {
    WriteFile(file, R"({"seq":1,"kind":"event","name":"A"})"
                    "\n" +
                        GetParam().line +
                        "\n"
                        R"({"seq":5,"kind":"event","name":"C"})"
                        "\n");
    auto queue = Open();
    EXPECT_THAT(Names(*queue), ElementsAre("A", "C"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("skipped 1 damaged line"));
    EXPECT_EQ(FileLines().size(), 2u) << "the damaged line is not kept in the file";

    queue->Append(Event("D"));
    EXPECT_EQ(Json::parse(FileLines().back())["seq"], 6) << "numbers go on after the newest";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedLineTest,
    ::testing::Values(
        DamagedLineCase{"Garbage", "\x01\x02 not json at all"},
        DamagedLineCase{"HalfAnObject", R"({"seq":2,"kind":"ev)"},
        DamagedLineCase{"NotAnObject", R"([2,"event"])"},
        DamagedLineCase{"NoSequenceNumber", R"({"kind":"event","name":"B"})"},
        DamagedLineCase{"NegativeSequenceNumber", R"({"seq":-2,"kind":"event","name":"B"})"},
        DamagedLineCase{"SequenceNumberGoingBack", R"({"seq":1,"kind":"event","name":"B"})"},
        DamagedLineCase{"TextSequenceNumber", R"({"seq":"2","kind":"event","name":"B"})"},
        DamagedLineCase{"NoKind", R"({"seq":2,"name":"B"})"},
        DamagedLineCase{"TooLong", R"({"seq":2,"kind":"event","name":")" +
                                       std::string(AnalyticsQueue::kMaxRecordBytes, 'x') + "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsQueueTest, BeyondTheLimitTheOldestRecordIsDroppedAndSaid) {
    {
        auto queue = Open(3);
        for (const char* name : {"A", "B", "C", "D", "E"})
            queue->Append(Event(name));
        EXPECT_THAT(Names(*queue), ElementsAre("C", "D", "E"));
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_THAT(reports[0], HasSubstr("limit of 3 records; dropped the oldest (event A)"));
        EXPECT_THAT(reports[1], HasSubstr("(event B)"));
    }
    reports.clear();
    EXPECT_THAT(Names(*Open(3)), ElementsAre("C", "D", "E"));
}

TEST_F(AnalyticsQueueTest, AFileWithMoreRecordsThanTheLimitLosesItsOldest) {
    {
        auto queue = Open(10);
        for (const char* name : {"A", "B", "C", "D"})
            queue->Append(Event(name));
    }
    auto queue = Open(2);
    EXPECT_THAT(Names(*queue), ElementsAre("C", "D"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("dropped the 2 oldest"));
    EXPECT_EQ(FileLines().size(), 2u);
}

TEST_F(AnalyticsQueueTest, DeliveredRecordsLeaveTheFileToo) {
    auto queue = Open();
    for (const char* name : {"A", "B", "C", "D"})
        queue->Append(Event(name));
    const AnalyticsQueue::Batch batch = queue->Front(2, 1u << 20);
    ASSERT_EQ(batch.lines.size(), 2u);
    queue->RemoveThrough(batch.lastSeq);
    EXPECT_THAT(Names(*queue), ElementsAre("C", "D"));
    queue.reset();
    EXPECT_THAT(Names(*Open()), ElementsAre("C", "D"));
}

TEST_F(AnalyticsQueueTest, ABatchStopsAtItsByteBudgetButHoldsAtLeastOneRecord) {
    auto queue = Open();
    for (const char* name : {"A", "B", "C"})
        queue->Append(Event(name));
    const std::size_t lineBytes = queue->Front(1, 1u << 20).lines[0].size();
    EXPECT_EQ(queue->Front(10, 1).lines.size(), 1u);
    EXPECT_EQ(queue->Front(10, 2 * lineBytes).lines.size(), 2u);
    EXPECT_EQ(queue->Front(2, 1u << 20).lines.size(), 2u);
}

TEST_F(AnalyticsQueueTest, AnOversizedRecordIsRefusedAndSaid) {
    auto queue = Open();
    Json huge = Event("Huge");
    huge["attributes"] = {{"text", std::string(AnalyticsQueue::kMaxRecordBytes, 'x')}};
    EXPECT_FALSE(queue->Append(huge));
    EXPECT_TRUE(queue->Empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("event Huge"));
}

TEST_F(AnalyticsQueueTest, TextThatIsNotUtf8IsKeptWithReplacementCharacters) {
    auto queue = Open();
    EXPECT_TRUE(queue->Append(Event("bad \xff\xfe name")));
    queue.reset();
    auto reloaded = Open();
    ASSERT_EQ(reloaded->Size(), 1u);
    EXPECT_EQ(Names(*reloaded)[0], "bad \xEF\xBF\xBD\xEF\xBF\xBD name");
}

TEST_F(AnalyticsQueueTest, SomethingElseInTheFilesPlaceIsSetAside) {
    std::filesystem::create_directory(file);
    auto queue = Open();
    EXPECT_TRUE(queue->Empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("set aside"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "queue.jsonl.corrupt-1"));
    queue->Append(Event("A"));
    queue.reset();
    EXPECT_THAT(Names(*Open()), ElementsAre("A"));
}

}  // namespace
