#include "tools/settings/SettingsCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "backends/desktop/FileSettingsStore.h"
#include "tests/support/TempFolder.h"

namespace kelvan {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class SettingsCommand : public ::testing::Test {
  protected:
    Outcome Run(std::vector<std::string> args) const {
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunSettings(views, DefaultFile(), out, err);
        return {status, out.str(), err.str()};
    }
    std::filesystem::path DefaultFile() const { return home / "kelvan" / "settings"; }

    testsupport::TempFolder home;
};

TEST_F(SettingsCommand, SetsTheAnalyticsSettingsTheAppReadsWithoutPrintingThem) {
    const Outcome endpoint =
        Run({"set", "analytics.endpoint", "https://analytics.example/v1/records"});
    const Outcome key = Run({"set", "analyticsAppKey", "secret-app-key-0042"});
    ASSERT_EQ(endpoint.status, 0) << endpoint.err;
    ASSERT_EQ(key.status, 0) << key.err;
    EXPECT_THAT(endpoint.out, Not(HasSubstr("analytics.example")));
    EXPECT_THAT(key.out, Not(HasSubstr("secret")));
    EXPECT_THAT(key.out, HasSubstr("analyticsAppKey set in " + DefaultFile().string()));

    const backends::FileSettingsStore settings(DefaultFile());
    EXPECT_EQ(settings.GetString("analytics.endpoint"), "https://analytics.example/v1/records");
    EXPECT_EQ(settings.GetString("analyticsAppKey"), "secret-app-key-0042");
}

TEST_F(SettingsCommand, KeepsTheOtherSettingsAndRemovesOnlyTheOneNamed) {
    {
        backends::FileSettingsStore settings(DefaultFile());
        settings.SetInt("HasWatchedVideoBefore", 1);
        settings.SetString("analyticsAppKey", "old");
        ASSERT_TRUE(settings.Save());
    }
    ASSERT_EQ(Run({"unset", "analyticsAppKey"}).status, 0);
    const backends::FileSettingsStore settings(DefaultFile());
    EXPECT_FALSE(settings.HasKey("analyticsAppKey"));
    EXPECT_EQ(settings.GetInt("HasWatchedVideoBefore"), 1);
}

TEST_F(SettingsCommand, TheDataFolderCanBeNamed) {
    const testsupport::TempFolder data;
    ASSERT_EQ(Run({"--data-dir", data.Path().string(), "set", "analytics.endpoint", "x"}).status,
              0);
    EXPECT_EQ(backends::FileSettingsStore(data / "settings").GetString("analytics.endpoint"), "x");
    EXPECT_FALSE(std::filesystem::exists(DefaultFile()));
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    friend void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }
};

class BadArguments : public SettingsCommand, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadArguments, AreRefusedWithTheUsageAndLeaveNoFile) {
    const Outcome outcome = Run(GetParam().args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_THAT(outcome.err, HasSubstr("usage: kelvan-settings"));
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(std::filesystem::exists(DefaultFile()));
}

INSTANTIATE_TEST_SUITE_P(
    SettingsCommand, BadArguments,
    ::testing::Values(BadCase{"Nothing", {}}, BadCase{"UnknownCommand", {"get", "analyticsAppKey"}},
                      BadCase{"SetWithoutText", {"set", "analyticsAppKey"}},
                      BadCase{"UnsetWithText", {"unset", "analyticsAppKey", "x"}},
                      BadCase{"EmptyKey", {"set", "", "x"}},
                      BadCase{"KeyWithBlank", {"set", "analytics endpoint", "x"}},
                      BadCase{"KeyWithSlash", {"set", "../settings", "x"}},
                      BadCase{"LongKey", {"set", std::string(129, 'k'), "x"}},
                      BadCase{"LongText", {"set", "analyticsAppKey", std::string(4097, 'x')}},
                      BadCase{"EmptyDataDir", {"--data-dir", "", "set", "a", "x"}},
                      BadCase{"DataDirOnly", {"--data-dir", "/tmp"}}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(SettingsCommandWithoutHome, AsksForTheDataFolder) {
    const std::vector<std::string_view> args{"set", "analyticsAppKey", "x"};
    std::ostringstream out, err;
    EXPECT_EQ(RunSettings(args, {}, out, err), 2);
    EXPECT_THAT(err.str(), HasSubstr("give --data-dir"));
}

}  // namespace
}  // namespace kelvan
