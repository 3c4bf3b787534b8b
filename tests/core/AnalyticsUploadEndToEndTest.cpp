#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/analytics/DesktopAnalyticsClient.h"
#include "core/CorvaxApplication.h"
#include "core/analytics/AnalyticManager.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/TestHttpServer.h"

namespace {

using Corvax::Core::Analytics::AnalyticManager;
using Json = nlohmann::json;
using ::testing::ElementsAre;

// The app's own path: the manager's events go through the registered service and the desktop
// client to the analytics server.
TEST(AnalyticsUploadEndToEnd, TheAppsEventsReachTheServerWithTheConfiguredKey) {
    core_testing::TempFolder folder;
    testsupport::TestHttpServer server;
    core_testing::CoreEngine core;
    core.settings->SetString("analytics.endpoint", server.Url());
    core.settings->SetString("analyticsAppKey", "kelvan-app-key");
    backends::AnalyticsUploadOptions options;
    options.postToMainThread = [&core](std::function<void()> work) {
        core.engine.mainThread().Post(std::move(work));
    };
    core.engine.platform().Provide<platform::AnalyticsClient>(
        std::make_unique<backends::DesktopAnalyticsClient>(folder.Path(), options));

    Corvax::Core::CorvaxApplication::instance().Initialize();
    AnalyticManager& manager = *AnalyticManager::instance();
    core.engine.StepFrames(1);
    manager.BuddyConnected();
    manager.ExpressionPlayed("BuddyControl_Seq_Happy");
    core.engine.SetPaused(true);

    ASSERT_TRUE(server.WaitForAcceptedRecords(7));
    std::vector<std::string> seen;
    for (const Json& record : server.AcceptedRecords())
        seen.push_back(record["kind"].get<std::string>() + " " + record.value("name", "") + " " +
                       record.value("attributes", Json::object()).dump());
    EXPECT_THAT(seen,
                ElementsAre("session_open  {}", "event Buddy_Connected {}",
                            R"(event Expression_Played {"Expression":"BuddyControl_Seq_Happy"})",
                            R"(event Time_In_Control_Mode {"Time":"0"})",
                            R"(event Time_In_HangOut_Mode {"Time":"0"})",
                            R"(event Turbo_Time {"Time":"0"})", "session_close  {}"));
    EXPECT_EQ(server.Requests().front().appKey, "kelvan-app-key");
}

}  // namespace
