// The desktop's own services in kelvan-app: analytics queued in the data folder and uploaded
// to the configured endpoint, the desktop's permissions and xdg-open for a person at the
// window, scripted permissions and traced links for a scenario.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "AppRun.h"
#include "backends/desktop/FileSettingsStore.h"
#include "backends/desktop/analytics/DesktopAnalyticsClient.h"
#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "platform/Browser.h"
#include "platform/Permissions.h"
#include "scenario/Scenario.h"
#include "tests/support/TestHttpServer.h"

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

constexpr const char* kAppKey = "kelvan-test-key";

// What kelvan-app reads at start to know where its analytics go.
void SetAnalyticsSettings(const fs::path& dataDir, const std::string& endpoint) {
    backends::FileSettingsStore settings(dataDir / "settings");
    settings.SetString("analytics.endpoint", endpoint);
    settings.SetString("analyticsAppKey", kAppKey);
    ASSERT_TRUE(settings.Save());
}

// "kind name" of every record the server took.
std::vector<std::string> Received(const testsupport::TestHttpServer& server) {
    std::vector<std::string> seen;
    for (const Json& record : server.AcceptedRecords())
        seen.push_back(record.value("kind", "") + " " + record.value("name", ""));
    return seen;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopServices, AWindowedScenarioRunUploadsItsEventsAndStillTracesThem) {
    DataDir data;
    testsupport::TestHttpServer server;
    SetAnalyticsSettings(data.Path(), server.Url());

    const AppRun run = RunScenarioInWindow("first_launch.jsonl", data.Path(), {"--no-toy-window"});
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.trace.Count({"analytics", "Buddy_Connected"}), 1) << run.Dump();
    // Each event asks for an upload, and the end of the run waits for the last one.
    EXPECT_THAT(Received(server), IsSupersetOf({"session_open ", "event Buddy_Connected"}));
    for (const auto& request : server.Requests())
        EXPECT_EQ(request.appKey, kAppKey);
    EXPECT_EQ(ReadAll(data / backends::DesktopAnalyticsClient::QUEUE_FILE_NAME), "")
        << "every delivered record leaves the queue file";
}

TEST(DesktopServices, WithoutAnEndpointAHeadlessRunKeepsItsEventsInTheDataFolder) {
    DataDir data;
    const AppRun run = RunScenario("first_launch.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    const std::string queued = ReadAll(data / backends::DesktopAnalyticsClient::QUEUE_FILE_NAME);
    EXPECT_THAT(queued, HasSubstr("\"name\":\"Buddy_Connected\""));
    EXPECT_THAT(queued, HasSubstr("\"kind\":\"session_open\""));
}

// Runs kelvan-app in its window for a person (no scenario) until the test closes it, as the
// desktop does when the window is closed or the session ends (SDL turns SIGTERM into a quit).
class PersonAtTheWindow {
  public:
    explicit PersonAtTheWindow(const fs::path& dataDir) : dataDir_(dataDir) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<std::string> args{KELVAN_APP_PATH, "--data-dir", dataDir.string(),
                                      "--no-toy-window"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~PersonAtTheWindow() {
        if (pid_ > 0) Close();
    }

    // Whether the app's analytics session opened (its record is in the queue file) within a
    // generous minute.
    bool WaitForTheSession() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        const fs::path queue = dataDir_ / backends::DesktopAnalyticsClient::QUEUE_FILE_NAME;
        while (std::chrono::steady_clock::now() < deadline) {
            if (ReadAll(queue).find("\"session_open\"") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Closes the app and returns its exit status.
    int Close() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    bool started() const { return pid_ > 0; }

  private:
    fs::path dataDir_;
    pid_t pid_ = -1;
};

TEST(DesktopServices, APersonClosingTheWindowEndsTheSessionAndItsRecordsAreUploaded) {
    DataDir data;
    testsupport::TestHttpServer server;
    SetAnalyticsSettings(data.Path(), server.Url());
    PersonAtTheWindow app(data.Path());
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.WaitForTheSession());
    EXPECT_EQ(app.Close(), 0);
    EXPECT_THAT(Received(server),
                IsSupersetOf({"session_open ", "event Time_In_Control_Mode",
                              "event Time_In_HangOut_Mode", "event Turbo_Time", "session_close "}));
}

// The whole app in this process, run as a person or a scenario runs it, with a fake xdg-open
// first on the PATH that writes down the addresses it is given.
class SessionServices : public ::testing::Test {
  protected:
    SessionServices() : path_(::getenv("PATH") ? ::getenv("PATH") : "") {
        const fs::path xdgOpen = bin_ / "xdg-open";
        std::ofstream(xdgOpen) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << Opened().string()
                               << "'\n";
        fs::permissions(xdgOpen, fs::perms::owner_all);
        ::setenv("PATH", (bin_.Path().string() + ":" + path_).c_str(), 1);
    }
    ~SessionServices() override { ::setenv("PATH", path_.c_str(), 1); }

    std::unique_ptr<kelvan::AppSession> Session(kelvan::AppSession::Operator who) {
        kelvan::AppOptions options;
        options.dataDir = data_.Path().string();
        return std::make_unique<kelvan::AppSession>(options, trace_,
                                                    kelvan::AppSession::Media::Recorded, who);
    }
    static int Run(kelvan::AppSession& session, std::string_view jsonl) {
        auto steps = kelvan::scenario::ParseScenario(jsonl);
        if (!std::holds_alternative<std::vector<kelvan::scenario::Step>>(steps)) return -1;
        return session.Run(std::get<std::vector<kelvan::scenario::Step>>(steps));
    }
    fs::path Opened() const { return bin_ / "opened"; }
    // The session's trace so far, read line by line.
    Trace Traced() const { return Trace::FromText(trace_.str()); }

  private:
    std::string path_;
    testsupport::TempFolder bin_;
    testsupport::TempFolder data_;
    std::ostringstream trace_;
};

constexpr const char* kToTheSurfaceWarningAndOn =
    R"({"until": "scene", "scene": "SplashScene", "timeout": 60}
{"until": "interactable", "object": "understandButton", "timeout": 20}
{"click": "understandButton"}
{"until": "shown", "object": "toyDetectedPressButtonPopup", "timeout": 30}
)";

TEST_F(SessionServices, APersonsDesktopGrantsBluetoothWithoutTheLocationPopup) {
    auto session = Session(kelvan::AppSession::Operator::Person);
    auto* permissions = session->engine().platform().Get<platform::Permissions>();
    ASSERT_NE(permissions, nullptr);
    EXPECT_TRUE(permissions->IsGranted("android.permission.ACCESS_COARSE_LOCATION"));
    ASSERT_EQ(Run(*session, kToTheSurfaceWarningAndOn), 0) << Traced().Dump();
    EXPECT_EQ(Traced().Count({"shown", "locationPermissionPopup"}), 0) << Traced().Dump();
    EXPECT_EQ(Traced().Count({"shown", "linkToSettingsPopup"}), 0) << Traced().Dump();
    // Nothing on the desktop answers a permission request: a script cannot either.
    EXPECT_EQ(Run(*session, R"({"permission": "grant"})"), 1);
    EXPECT_NE(
        Traced().IndexOf(Where::Contains("error", "the desktop grants every permission itself")),
        Trace::npos)
        << Traced().Dump();
}

TEST_F(SessionServices, AScenarioKeepsItsScriptedPermissionsAndTheLocationPopup) {
    auto session = Session(kelvan::AppSession::Operator::Scenario);
    EXPECT_FALSE(session->engine().platform().Get<platform::Permissions>()->IsGranted(
        "android.permission.ACCESS_COARSE_LOCATION"));
    ASSERT_EQ(Run(*session, R"({"until": "scene", "scene": "SplashScene", "timeout": 60}
{"until": "interactable", "object": "understandButton", "timeout": 20}
{"click": "understandButton"}
{"until": "shown", "object": "locationPermissionPopup", "timeout": 5}
{"permission": "grant"})"),
              0)
        << Traced().Dump();
}

struct LinkCase {
    const char* name;
    kelvan::AppSession::Operator who;
    bool opened;
    friend void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }
};

class Links : public SessionServices, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(Links, OpenInTheBrowserOnlyForAPersonAndAreTracedEitherWay) {
    const std::string url = "https://www.example.com/en-us/legal/app_esrb_privacy#Corvax";
    {
        auto session = Session(GetParam().who);
        auto* browser = session->engine().platform().Get<platform::Browser>();
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->OpenURL(url));
    }
    EXPECT_NE(Traced().IndexOf({"browser", url}), Trace::npos) << Traced().Dump();
    EXPECT_EQ(ReadAll(Opened()), GetParam().opened ? url + "\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    DesktopServices, Links,
    ::testing::Values(LinkCase{"Person", kelvan::AppSession::Operator::Person, true},
                      LinkCase{"Scenario", kelvan::AppSession::Operator::Scenario, false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
