#include "backends/desktop/analytics/DesktopAnalyticsClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/FileText.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"

namespace {

using namespace std::chrono_literals;
using backends::DesktopAnalyticsClient;
using testsupport::TestHttpServer;
using Json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr auto kPatience = 20s;

std::vector<std::string> Field(const std::vector<Json>& records, const char* key) {
    std::vector<std::string> values;
    for (const Json& record : records)
        values.push_back(record.value(key, std::string()));
    return values;
}

class DesktopAnalyticsClientTest : public ::testing::Test {
  protected:
    std::unique_ptr<DesktopAnalyticsClient> MakeClient(
        std::size_t queueLimit = 10000, std::chrono::milliseconds firstRetryDelay = 20ms) {
        backends::AnalyticsUploadOptions options;
        options.queueLimit = queueLimit;
        options.firstRetryDelay = firstRetryDelay;
        options.longestRetryDelay = 160ms;
        options.requestTimeout = 10s;
        options.postToMainThread = [this](std::function<void()> work) {
            engine.mainThread().Post(std::move(work));
        };
        if (clock) options.clock = clock;
        return std::make_unique<DesktopAnalyticsClient>(folder.Path(), options);
    }

    // Runs the uploader's log lines on this thread until the condition holds; false when it
    // did not within the test's patience.
    bool WaitUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            engine.mainThread().RunPending();
            if (condition()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
    }

    std::vector<std::string> QueueFileLines() const {
        std::vector<std::string> lines;
        const std::string bytes =
            testsupport::ReadFile(folder.Path() / DesktopAnalyticsClient::QUEUE_FILE_NAME);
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
    engine::Engine engine;
    testsupport::LogLines log;
    std::function<std::chrono::system_clock::time_point()> clock;
};

TEST_F(DesktopAnalyticsClientTest, EventsReachTheServerInOrderWithTheirAttributes) {
    TestHttpServer server;
    auto client = MakeClient();
    client->Integrate({"app-key-123", server.Url()});
    client->TagEvent(
        "Guess_Mode_Played",
        {{"Correct_Guess", "4"}, {"Failed_Guess", "2"}, {"Max_Correct_Guesses_In_A_Row", "3"}}, 0);
    client->Upload();
    client->TagEvent("Buddy_Fell", {}, 0);
    client->TagEvent("Expression_Played", {{"Expression", "Happy"}}, 0);
    client->Upload();

    ASSERT_TRUE(server.WaitForAcceptedRecords(3));
    const std::vector<Json> records = server.AcceptedRecords();
    EXPECT_THAT(Field(records, "name"),
                ElementsAre("Guess_Mode_Played", "Buddy_Fell", "Expression_Played"));
    EXPECT_EQ(records[0]["attributes"].dump(),
              R"({"Correct_Guess":"4","Failed_Guess":"2","Max_Correct_Guesses_In_A_Row":"3"})");
    EXPECT_EQ(records[1]["attributes"].dump(), "{}");
    EXPECT_EQ(records[2]["attributes"].dump(), R"({"Expression":"Happy"})");
    for (const Json& record : records) {
        EXPECT_EQ(record["kind"], "event");
        EXPECT_EQ(record["customerValueIncrease"], 0);
    }
    for (const TestHttpServer::Request& request : server.Requests()) {
        EXPECT_EQ(request.appKey, "app-key-123");
        EXPECT_EQ(request.contentType, "application/json");
    }
    ASSERT_TRUE(WaitUntil([&] { return client->QueuedCount() == 0; }));
    EXPECT_THAT(QueueFileLines(), IsEmpty()) << "delivered records leave the file";
}

TEST_F(DesktopAnalyticsClientTest, WithTheServerDownRecordsStayQueuedUntilItIsBack) {
    testsupport::ReservedPort down;
    const std::string url = "http://127.0.0.1:" + std::to_string(down.port()) + "/records";
    auto client = MakeClient();
    client->Integrate({"app-key-123", url});
    for (const char* name : {"A", "B", "C"})
        client->TagEvent(name, {}, 0);
    client->Upload();

    ASSERT_TRUE(WaitUntil([&] { return log.Containing("failed (").size() >= 2; }));
    EXPECT_EQ(client->QueuedCount(), 3u);
    EXPECT_EQ(QueueFileLines().size(), 3u);

    down.Release();
    TestHttpServer back(down.port());
    ASSERT_TRUE(back.WaitForAcceptedRecords(3));
    EXPECT_THAT(Field(back.AcceptedRecords(), "name"), ElementsAre("A", "B", "C"));
    ASSERT_TRUE(WaitUntil([&] { return client->QueuedCount() == 0; }));
    client.reset();  // closes its connection before the server goes away
}

TEST_F(DesktopAnalyticsClientTest, ServerErrorsAreRetriedWithGrowingWaits) {
    TestHttpServer server;
    server.ScriptStatuses({503, 500, 429});
    auto client = MakeClient();
    client->Integrate({"app-key-123", server.Url()});
    client->TagEvent("Buddy_Connected", {}, 0);
    client->Upload();

    ASSERT_TRUE(server.WaitForAcceptedRecords(1));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    const std::string firstId = Json::parse(requests[0].body)["records"][0]["id"];
    for (const auto& request : requests)
        EXPECT_EQ(Json::parse(request.body)["records"][0]["id"], firstId) << "the same record";

    ASSERT_TRUE(WaitUntil([&] { return log.Containing("failed (").size() == 3; }));
    EXPECT_THAT(log.Containing("failed ("),
                ElementsAre(HasSubstr("(HTTP 503); next try in 0.02 s"),
                            HasSubstr("(HTTP 500); next try in 0.04 s"),
                            HasSubstr("(HTTP 429); next try in 0.08 s")));
    EXPECT_EQ(server.AcceptedRecords().size(), 1u) << "delivered once";
}

TEST_F(DesktopAnalyticsClientTest, ABatchTheServerRefusesIsDroppedNotRetried) {
    TestHttpServer server;
    server.ScriptStatuses({400});
    auto client = MakeClient();
    client->Integrate({"app-key-123", server.Url()});
    client->TagEvent("Malformed", {}, 0);
    client->Upload();
    ASSERT_TRUE(WaitUntil([&] { return !log.Containing("refused").empty(); }));
    EXPECT_THAT(log.Containing("refused"), ElementsAre(HasSubstr("1 record(s) (HTTP 400)")));
    EXPECT_EQ(client->QueuedCount(), 0u);

    client->TagEvent("Next", {}, 0);
    client->Upload();
    ASSERT_TRUE(server.WaitForAcceptedRecords(1));
    EXPECT_THAT(Field(server.AcceptedRecords(), "name"), ElementsAre("Next"));
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(DesktopAnalyticsClientTest, WithoutAnEndpointRecordsStayOnTheDeviceForALaterRun) {
    TestHttpServer server;
    {
        auto client = MakeClient();
        client->Integrate({"app-key-123", ""});
        client->TagEvent("A", {}, 0);
        client->TagEvent("B", {}, 0);
        client->Upload();
        EXPECT_EQ(client->QueuedCount(), 2u);
        EXPECT_EQ(log.Count("Analytics: no endpoint is set; records stay on this device"), 1u);
    }
    EXPECT_THAT(server.Requests(), IsEmpty());
    EXPECT_EQ(QueueFileLines().size(), 2u);

    auto later = MakeClient();
    later->Integrate({"app-key-123", server.Url()});  // no upload asked: leftovers go anyway
    ASSERT_TRUE(server.WaitForAcceptedRecords(2));
    EXPECT_THAT(Field(server.AcceptedRecords(), "name"), ElementsAre("A", "B"));
}

TEST_F(DesktopAnalyticsClientTest, ACrashWhileWritingLosesOnlyTheRecordBeingWritten) {
    {
        auto client = MakeClient();
        for (const char* name : {"A", "B", "C"})
            client->TagEvent(name, {{"n", name}}, 0);
    }
    const auto file = folder.Path() / DesktopAnalyticsClient::QUEUE_FILE_NAME;
    const std::string bytes = testsupport::ReadFile(file);
    testsupport::WriteFile(file, bytes.substr(0, bytes.size() - 40));

    TestHttpServer server;
    auto client = MakeClient();
    EXPECT_EQ(client->QueuedCount(), 2u);
    EXPECT_EQ(log.Containing("skipped 1 damaged line").size(), 1u);
    client->Integrate({"app-key-123", server.Url()});
    ASSERT_TRUE(server.WaitForAcceptedRecords(2));
    EXPECT_THAT(Field(server.AcceptedRecords(), "name"), ElementsAre("A", "B"));
}

TEST_F(DesktopAnalyticsClientTest, NoLogLineShowsTheKeyTheEndpointOrItsCredentials) {
    const std::string key = "SECRET-KEY-0123456789abcdef";
    TestHttpServer server;
    server.ScriptStatuses({503});
    const std::string endpoint =
        "http://analyst:hunter2pass@127.0.0.1:" + std::to_string(server.port()) +
        "/records?token=tok3n";
    auto client = MakeClient();
    client->SetLoggingEnabled(true);
    client->Integrate({key, endpoint});
    client->TagEvent("Buddy_Connected", {}, 0);
    client->TriggerInAppMessage("Promo", {});
    client->Upload();
    ASSERT_TRUE(server.WaitForAcceptedRecords(1));
    ASSERT_TRUE(WaitUntil([&] { return !log.Containing("delivered").empty(); }));
    EXPECT_EQ(server.Requests().back().appKey, key);
    EXPECT_TRUE(server.Requests().back().hasAuthorization) << "the credentials are used";

    client->Integrate({key, "ftp://analyst:hunter2pass@files.example.com/up?token=tok3n"});
    client->Integrate({"SECRET KEY 0123456789", endpoint});
    engine.mainThread().RunPending();

    // Every kind of line that names the key or the endpoint was written.
    for (const char* part : {"uploading to", "failed (HTTP 503)", "delivered", "the endpoint",
                             "the app key (21 characters) cannot"})
        EXPECT_EQ(log.Containing(part).size(), 1u) << part;
    for (const std::string& line : log.Texts()) {
        EXPECT_THAT(line, Not(HasSubstr("SECRET"))) << line;
        EXPECT_THAT(line, Not(HasSubstr("0123456789"))) << line;
        EXPECT_THAT(line, Not(HasSubstr("hunter2pass"))) << line;
        EXPECT_THAT(line, Not(HasSubstr("analyst"))) << line;
        EXPECT_THAT(line, Not(HasSubstr("tok3n"))) << line;
        EXPECT_THAT(line, Not(HasSubstr("/records"))) << line;
    }
}

TEST_F(DesktopAnalyticsClientTest, BeyondTheQueueLimitTheOldestRecordsGoWithALogLine) {
    auto client = MakeClient(3);
    for (const char* name : {"A", "B", "C", "D"})
        client->TagEvent(name, {}, 0);
    EXPECT_EQ(client->QueuedCount(), 3u);
    EXPECT_THAT(log.Containing("dropped the oldest"), ElementsAre(HasSubstr("(event A)")));
}

TEST_F(DesktopAnalyticsClientTest, SessionsFrameTheirEventsAndMeasureTheirLength) {
    std::chrono::system_clock::time_point now =
        std::chrono::sys_days{std::chrono::year{2025} / 6 / 10} + 10h;
    clock = [&now] { return now; };
    TestHttpServer server;
    auto client = MakeClient();
    client->Integrate({"app-key-123", server.Url()});
    client->OpenSession();
    client->OpenSession();  // already open
    client->TagEvent("Inside", {}, 0);
    client->PauseSession();
    client->ResumeSession();
    now += 90s;
    client->CloseSession();
    client->CloseSession();  // already closed
    client->PauseSession();  // no session to pause
    client->TagEvent("Outside", {}, 0);
    client->Upload();

    ASSERT_TRUE(server.WaitForAcceptedRecords(6));
    const std::vector<Json> records = server.AcceptedRecords();
    EXPECT_THAT(Field(records, "kind"), ElementsAre("session_open", "event", "session_pause",
                                                    "session_resume", "session_close", "event"));
    const std::string session = records[0]["session"];
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(records[i]["session"], session);
    EXPECT_FALSE(records[5].contains("session"));
    EXPECT_DOUBLE_EQ(records[4]["length"].get<double>(), 90.0);
    EXPECT_EQ(records[0]["time"], "2025-06-10T10:00:00.000Z");
    std::set<std::string> ids;
    for (const Json& record : records)
        ids.insert(record["id"].get<std::string>());
    EXPECT_EQ(ids.size(), records.size()) << "every record has its own id";
}

TEST_F(DesktopAnalyticsClientTest, ProfileAttributesTravelWithTheirScope) {
    TestHttpServer server;
    auto client = MakeClient();
    client->Integrate({"app-key-123", server.Url()});
    client->SetProfileAttribute("Age", std::int64_t{9},
                                platform::AnalyticsProfileScope::Application);
    client->SetProfileAttribute("Toys", std::vector<std::string>{"ball", "dock"},
                                platform::AnalyticsProfileScope::Organization);
    client->IncrementProfileAttribute("Plays", -2, platform::AnalyticsProfileScope::Application);
    client->SetProfileAttribute("", std::string("x"), platform::AnalyticsProfileScope::Application);
    client->Upload();
    ASSERT_TRUE(server.WaitForAcceptedRecords(3));
    const std::vector<Json> records = server.AcceptedRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["value"], 9);
    EXPECT_EQ(records[0]["scope"], "application");
    EXPECT_EQ(records[1]["value"], Json::array({"ball", "dock"}));
    EXPECT_EQ(records[1]["scope"], "organization");
    EXPECT_EQ(records[2]["kind"], "profile_increment");
    EXPECT_EQ(records[2]["by"], -2);
    EXPECT_EQ(log.Containing("without a name").size(), 1u);
}

TEST_F(DesktopAnalyticsClientTest, StoppingDuringALongRetryWaitKeepsTheRecords) {
    testsupport::ReservedPort down;
    {
        auto client = MakeClient(10000, std::chrono::minutes(10));
        client->Integrate({"app-key-123", "http://127.0.0.1:" + std::to_string(down.port()) + "/"});
        client->TagEvent("Kept", {}, 0);
        client->Upload();
        ASSERT_TRUE(WaitUntil([&] { return !log.Containing("next try in 600 s").empty(); }));
    }
    EXPECT_EQ(QueueFileLines().size(), 1u);
    EXPECT_THAT(QueueFileLines()[0], HasSubstr("\"Kept\""));
}

TEST_F(DesktopAnalyticsClientTest, FinishingDeliversWhatIsQueuedBeforeTheClientStops) {
    TestHttpServer server;
    {
        auto client = MakeClient();
        client->Integrate({"app-key-123", server.Url()});
        // Tagged without an upload asked for: only the finish sends them.
        client->TagEvent("Time_In_Control_Mode", {{"Time", "12"}}, 0);
        client->TagEvent("Turbo_Time", {{"Time", "3"}}, 0);
        EXPECT_TRUE(client->FinishUploads(kPatience));
        EXPECT_EQ(client->QueuedCount(), 0u);
    }
    EXPECT_THAT(Field(server.AcceptedRecords(), "name"),
                ElementsAre("Time_In_Control_Mode", "Turbo_Time"));
    EXPECT_THAT(QueueFileLines(), IsEmpty());
}

TEST_F(DesktopAnalyticsClientTest, FinishingTriesAtOnceInsteadOfWaitingForTheNextRetry) {
    testsupport::ReservedPort down;
    auto client = MakeClient(10000, std::chrono::minutes(10));
    client->Integrate(
        {"app-key-123", "http://127.0.0.1:" + std::to_string(down.port()) + "/records"});
    client->TagEvent("Buddy_Connected", {}, 0);
    client->Upload();
    ASSERT_TRUE(WaitUntil([&] { return !log.Containing("next try in 600 s").empty(); }));

    down.Release();
    TestHttpServer back(down.port());
    EXPECT_TRUE(client->FinishUploads(kPatience));
    EXPECT_THAT(Field(back.AcceptedRecords(), "name"), ElementsAre("Buddy_Connected"));
    client.reset();  // closes its connection before the server goes away
}

TEST_F(DesktopAnalyticsClientTest, FinishingEndsAtTheFirstFailedTryAndKeepsTheRecords) {
    testsupport::ReservedPort down;
    {
        auto client = MakeClient(10000, 10ms);
        client->Integrate(
            {"app-key-123", "http://127.0.0.1:" + std::to_string(down.port()) + "/records"});
        client->TagEvent("Kept", {}, 0);
        // Much longer than a refused connection takes: the wait ends with the failure.
        EXPECT_FALSE(client->FinishUploads(std::chrono::minutes(10)));
        EXPECT_EQ(client->QueuedCount(), 1u);
    }
    ASSERT_EQ(QueueFileLines().size(), 1u);
    EXPECT_THAT(QueueFileLines()[0], HasSubstr("\"Kept\""));
}

TEST_F(DesktopAnalyticsClientTest, FinishingWithoutAnEndpointWaitsForNothing) {
    auto client = MakeClient();
    client->Integrate({"app-key-123", ""});
    client->TagEvent("Kept", {}, 0);
    EXPECT_TRUE(client->FinishUploads(std::chrono::minutes(10)));
    EXPECT_EQ(client->QueuedCount(), 1u);
}

}  // namespace
