// Secrets planted in the settings never reach a log line or the trace, even at the most
// verbose log level; every file the app keeps in its data folder is its owner's only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppRun.h"
#include "backends/desktop/FileSettingsStore.h"
#include "tests/support/TestHttpServer.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Every planted secret starts so; a key may show its last four characters and no more.
constexpr const char* kPlanted = "PLANTED";
constexpr const char* kPlantedKey = "PLANTED-APP-KEY-0123456789abcdef";

// Sets an environment variable for the test's child processes, and puts it back after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

struct SecretCase {
    const char* name;
    // The analytics endpoint, given the test server's port.
    std::string (*endpoint)(int port);
    std::vector<int> statuses;  // the server's first answers
};

void PrintTo(const SecretCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

const SecretCase kSecrets[] = {
    {"Delivered",
     [](int port) { return "http://127.0.0.1:" + std::to_string(port) + "/records"; },
     {}},
    {"RefusedAndRetried",
     [](int port) { return "http://127.0.0.1:" + std::to_string(port) + "/records"; },
     {500, 503, 400}},
    {"CredentialsInTheAddress",
     [](int port) {
         return "http://kelvan:PLANTED-URL-PASSWORD@127.0.0.1:" + std::to_string(port) +
                "/records?token=PLANTED-URL-TOKEN";
     },
     {}},
    {"UnusableAddress",
     [](int) { return std::string("http://analytics.example.com/PLANTED-PATH?k=PLANTED-Q"); },
     {}},
};

class PlantedSecrets : public ::testing::TestWithParam<SecretCase> {};

TEST_P(PlantedSecrets, NeverAppearInTheLogOrTheTraceAtTheMostVerboseLevel) {
    DataDir data;
    testsupport::TestHttpServer server;
    server.ScriptStatuses(GetParam().statuses);
    {
        backends::FileSettingsStore settings(data / "settings");
        settings.SetString("analytics.endpoint", GetParam().endpoint(server.port()));
        settings.SetString("analyticsAppKey", kPlantedKey);
        ASSERT_TRUE(settings.Save());
    }
    const ScopedEnv verbose("KELVAN_LOG", "1");
    const AppRun run = RunScenario("first_launch.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    // The verbose log did speak of analytics: the check below looks at real lines.
    EXPECT_THAT(run.errors, ::testing::HasSubstr("Analytics")) << run.Dump();
    EXPECT_THAT(run.errors, ::testing::Not(::testing::HasSubstr(kPlanted)));
    for (std::size_t line = 0; line < run.trace.size(); ++line)
        EXPECT_THAT(run.trace.Text(line), ::testing::Not(::testing::HasSubstr(kPlanted)));
}

INSTANTIATE_TEST_SUITE_P(Endpoints, PlantedSecrets, ::testing::ValuesIn(kSecrets),
                         [](const auto& info) { return std::string(info.param.name); });

// The files of the test itself, not of the app.
bool IsTheTestsOwn(const fs::path& file) {
    return file.filename() == "trace.jsonl" || file.filename() == "errors.txt";
}

TEST(DataFolder, EveryFileTheAppKeepsIsReadableByItsOwnerOnly) {
    DataDir data;
    // With nothing masked, only the modes the app asks for count.
    const mode_t oldMask = ::umask(0);
    const AppRun run = RunScenario("first_launch.jsonl", data.Path());
    ::umask(oldMask);
    ASSERT_EQ(run.status, 0) << run.Dump();
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(data.Path())) {
        if (!entry.is_regular_file() || IsTheTestsOwn(entry.path())) continue;
        ++files;
        struct stat info {};
        ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 077, 0u)
            << entry.path() << " has mode " << std::oct << (info.st_mode & 0777);
    }
    // The settings, the remembered permissions, the toy's memory and the analytics queue.
    EXPECT_GE(files, 2u);
}

}  // namespace
}  // namespace e2e
