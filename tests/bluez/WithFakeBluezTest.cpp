#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace blueztest {
namespace {

struct Case {
    const char* name;
    const char* command;  // what runs under the fake, in sh
    int status;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class WithFakeBluez : public ::testing::TestWithParam<Case> {};

// The command finds the fake on the bus it is given, its status comes back, and the bus is
// gone afterwards, whether the command succeeded or not.
TEST_P(WithFakeBluez, RunsTheCommandOnAPrivateBusAndTearsItDown) {
    testsupport::TempFolder folder;
    const std::string seen = (folder / "seen").string();
    const std::string script =
        "echo \"$DBUS_SYSTEM_BUS_ADDRESS\" > " + seen +
        " && dbus-send --bus=\"$DBUS_SYSTEM_BUS_ADDRESS\" --print-reply --dest=org.bluez "
        "/org/bluez/hci0 org.freedesktop.DBus.Properties.Get string:org.bluez.Adapter1 "
        "string:Powered >> " +
        seen + " && " + GetParam().command;
    const std::string command = std::string("KELVAN_FAKE_BLUEZ='") + KELVAN_FAKE_BLUEZ_PATH +
                                "' '" + KELVAN_WITH_FAKE_BLUEZ + "' sh -c '" + script +
                                "' 2>/dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), GetParam().status);

    std::ifstream in(seen);
    std::string address;
    std::getline(in, address);
    const std::string rest(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(address.rfind("unix:path=", 0), 0u) << address;
    EXPECT_NE(rest.find("boolean true"), std::string::npos) << "the adapter answered: " << rest;
    EXPECT_FALSE(std::filesystem::exists(address.substr(std::string("unix:path=").size())))
        << "the bus is gone";
}

INSTANTIATE_TEST_SUITE_P(Commands, WithFakeBluez,
                         ::testing::Values(Case{"Succeeding", "true", 0},
                                           Case{"Failing", "exit 3", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blueztest
