#include "backends/desktop/DefaultDataFolder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace backends {
namespace {

struct DefaultPathCase {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
    const char* expectedFolder;
};

void PrintTo(const DefaultPathCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class DefaultSettingsPathTest : public ::testing::TestWithParam<DefaultPathCase> {};

TEST_P(DefaultSettingsPathTest, FollowsTheXdgDataFolder) {
    EXPECT_EQ(DefaultSettingsPath(GetParam().xdgDataHome, GetParam().home),
              std::filesystem::path(GetParam().expected));
}

// The app keeps its other files in the same folder as the settings that kelvan-settings edits.
TEST_P(DefaultSettingsPathTest, TheDataFolderHoldsTheSettings) {
    EXPECT_EQ(DefaultDataFolder(GetParam().xdgDataHome, GetParam().home),
              std::filesystem::path(GetParam().expectedFolder));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultSettingsPathTest,
    ::testing::Values(
        DefaultPathCase{"DataHomeWins", "/data", "/home/ann", "/data/kelvan/settings",
                        "/data/kelvan"},
        DefaultPathCase{"DataHomeUnset", nullptr, "/home/ann",
                        "/home/ann/.local/share/kelvan/settings", "/home/ann/.local/share/kelvan"},
        DefaultPathCase{"DataHomeEmpty", "", "/home/ann", "/home/ann/.local/share/kelvan/settings",
                        "/home/ann/.local/share/kelvan"},
        DefaultPathCase{"DataHomeRelativeIsIgnored", "data", "/home/ann",
                        "/home/ann/.local/share/kelvan/settings", "/home/ann/.local/share/kelvan"},
        DefaultPathCase{"DataHomeWithoutHome", "/data", nullptr, "/data/kelvan/settings",
                        "/data/kelvan"},
        DefaultPathCase{"NeitherSet", nullptr, nullptr, "", ""},
        DefaultPathCase{"HomeRelativeIsIgnored", nullptr, "ann", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultSettingsPathEnvironmentTest, ReadsTheProcessEnvironment) {
    ScopedEnvironment dataHome("XDG_DATA_HOME", "/var/tmp/kelvan-data");
    EXPECT_EQ(DefaultSettingsPath(), std::filesystem::path("/var/tmp/kelvan-data/kelvan/settings"));
}

TEST(DefaultSettingsPathEnvironmentTest, FallsBackToTheHomeFolder) {
    ScopedEnvironment dataHome("XDG_DATA_HOME", "");
    ScopedEnvironment home("HOME", "/home/kelvan-test");
    EXPECT_EQ(DefaultSettingsPath(),
              std::filesystem::path("/home/kelvan-test/.local/share/kelvan/settings"));
}

// Without HOME, the home folder comes from the user database, as a shell would find it.
TEST(DefaultSettingsPathEnvironmentTest, WithoutHomeTakesTheAccountsHomeFolder) {
    const passwd* account = ::getpwuid(::getuid());
    const bool named = account && account->pw_dir && account->pw_dir[0] == '/';
    const std::filesystem::path accountHome = named ? account->pw_dir : "";
    ScopedEnvironment dataHome("XDG_DATA_HOME", "");
    ScopedEnvironment home("HOME", "");
    if (named) {
        EXPECT_EQ(DefaultDataFolder(), accountHome / ".local/share/kelvan");
        EXPECT_EQ(DefaultSettingsPath(), accountHome / ".local/share/kelvan/settings");
    } else {
        // An account the user database gives no home folder has no default data folder.
        EXPECT_EQ(DefaultDataFolder(), std::filesystem::path());
        EXPECT_EQ(DefaultSettingsPath(), std::filesystem::path());
    }
}

}  // namespace
}  // namespace backends
