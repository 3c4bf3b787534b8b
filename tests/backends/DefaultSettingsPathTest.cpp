#include "backends/desktop/DefaultSettingsPath.h"

#include <gtest/gtest.h>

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
};

void PrintTo(const DefaultPathCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class DefaultSettingsPathTest : public ::testing::TestWithParam<DefaultPathCase> {};

TEST_P(DefaultSettingsPathTest, FollowsTheXdgDataFolder) {
    EXPECT_EQ(DefaultSettingsPath(GetParam().xdgDataHome, GetParam().home),
              std::filesystem::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultSettingsPathTest,
    ::testing::Values(
        DefaultPathCase{"DataHomeWins", "/data", "/home/ann", "/data/kelvan/settings"},
        DefaultPathCase{"DataHomeUnset", nullptr, "/home/ann",
                        "/home/ann/.local/share/kelvan/settings"},
        DefaultPathCase{"DataHomeEmpty", "", "/home/ann", "/home/ann/.local/share/kelvan/settings"},
        DefaultPathCase{"DataHomeRelativeIsIgnored", "data", "/home/ann",
                        "/home/ann/.local/share/kelvan/settings"},
        DefaultPathCase{"DataHomeWithoutHome", "/data", nullptr, "/data/kelvan/settings"},
        DefaultPathCase{"NeitherSet", nullptr, nullptr, ""},
        DefaultPathCase{"HomeRelativeIsIgnored", nullptr, "ann", ""}),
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

}  // namespace
}  // namespace backends
