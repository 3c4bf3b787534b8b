#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/bluez/DbusmockBluez.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace blueztest {
namespace {

namespace fs = std::filesystem;

struct AppRun {
    int status = -1;
    std::vector<std::string> trace;
    std::string errors;
};

// Runs the command with standard error into a file; its exit status.
int Spawn(std::vector<std::string> args, const fs::path& errors) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Where the toy is: in the app's process, or behind a BlueZ on a private bus, the project's own
// fake or python-dbusmock's bluez5 template with the virtual toy bridged in behind it.
enum class Toy { Sim, OwnFake, Dbusmock };

// One headless run of a scenario from tests/e2e/scenarios: with the virtual toy in the
// process, or over BlueZ in real time with the toy keeping its memory in the data folder, as
// the virtual toy does.
AppRun RunScenario(const std::string& scenario, const fs::path& data, Toy toy) {
    const fs::path trace = data / "trace.jsonl";
    const fs::path errors = data / "errors.txt";
    std::vector<std::string> app{
        KELVAN_APP_PATH, "--headless",
        "--scenario",    std::string(KELVAN_E2E_SCENARIOS) + "/" + scenario,
        "--trace",       trace.string(),
        "--data-dir",    data.string()};
    std::vector<std::string> args;
    const std::string toyState = (data / "virtual-toy").string();
    std::unique_ptr<DbusmockBluez> mock;
    if (toy == Toy::OwnFake) {
        ::setenv("KELVAN_FAKE_BLUEZ", KELVAN_FAKE_BLUEZ_PATH, 1);
        args = {KELVAN_WITH_FAKE_BLUEZ, "--toy-state", toyState, "--"};
    } else if (toy == Toy::Dbusmock) {
        mock = std::make_unique<DbusmockBluez>(DbusmockBluez::Options{}, toyState);
    }
    if (toy != Toy::Sim) app.insert(app.end(), {"--toy", "bluez", "--realtime"});
    args.insert(args.end(), app.begin(), app.end());
    AppRun run;
    run.status = Spawn(args, errors);
    if (mock && run.status != 0) run.errors += mock->Log();
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        run.trace.push_back(line);
    std::ifstream e(errors);
    run.errors.assign(std::istreambuf_iterator<char>(e), {});
    return run;
}

// The packets one way ("tx" or "rx") in order, without times and without the traffic that
// follows a clock rather than the exchange: keep-alives (50 8D), battery requests and reports
// (22 ...), the main menu's dock polls and their answers (03 ...) and the toy's stream of IR
// reports (05 ... from the toy). How many of those fall in a run depends on how the app's frames
// and the toy's clock meet, which differs once the toy lives in another process.
std::vector<std::string> Packets(const AppRun& run, const std::string& way) {
    const std::string key = "\"" + way + "\":\"";
    auto clockDriven = [&](const std::string& bytes) {
        return bytes == "50 8D" || bytes.rfind("22", 0) == 0 || bytes.rfind("03", 0) == 0 ||
               (way == "rx" && bytes.rfind("05", 0) == 0);
    };
    std::vector<std::string> packets;
    for (const std::string& line : run.trace) {
        const auto at = line.find(key);
        if (at == std::string::npos) continue;
        const auto start = at + key.size();
        const std::string bytes = line.substr(start, line.find('"', start) - start);
        if (!clockDriven(bytes)) packets.push_back(bytes);
    }
    return packets;
}

std::string Dump(const AppRun& run) {
    std::string all = "exit status " + std::to_string(run.status) + "\n" + run.errors;
    for (const auto& l : run.trace)
        all += l + "\n";
    return all;
}

struct Case {
    const char* name;
    std::vector<const char*> scenarios;  // run one after another on the same data folder
    Toy bluez = Toy::OwnFake;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class PairingOverBluez : public ::testing::TestWithParam<Case> {};

// The same scenarios pass over D-Bus, and the toy and the app exchange the same packets each
// way. The two ways are compared apart, as the toy's answers and the app's next requests may
// cross on the bus.
TEST_P(PairingOverBluez, PassesAndExchangesTheSamePacketsAsWithTheVirtualToy) {
    testsupport::TempFolder simData;
    testsupport::TempFolder bluezData;
    AppRun sim;
    AppRun bluez;
    for (const char* scenario : GetParam().scenarios) {
        sim = RunScenario(scenario, simData.Path(), Toy::Sim);
        ASSERT_EQ(sim.status, 0) << scenario << "\n" << Dump(sim);
        bluez = RunScenario(scenario, bluezData.Path(), GetParam().bluez);
        ASSERT_EQ(bluez.status, 0) << scenario << "\n" << Dump(bluez);
    }
    EXPECT_EQ(Packets(bluez, "tx"), Packets(sim, "tx")) << Dump(bluez);
    EXPECT_EQ(Packets(bluez, "rx"), Packets(sim, "rx")) << Dump(bluez);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, PairingOverBluez,
                         ::testing::Values(Case{"FirstLaunch", {"first_launch.jsonl"}},
                                           Case{"SecondLaunch",
                                                {"first_launch.jsonl", "second_launch.jsonl"}},
                                           Case{"ToyOffInMenu", {"toy_off_in_menu.jsonl"}},
                                           Case{"NoToy", {"no_toy.jsonl"}},
                                           Case{"BluetoothOff", {"bluetooth_off.jsonl"}},
                                           Case{"KnockedOver", {"knocked_over.jsonl"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same against a BlueZ this project did not write.
INSTANTIATE_TEST_SUITE_P(
    Dbusmock, PairingOverBluez,
    ::testing::Values(
        Case{"FirstLaunch", {"first_launch.jsonl"}, Toy::Dbusmock},
        Case{"SecondLaunch", {"first_launch.jsonl", "second_launch.jsonl"}, Toy::Dbusmock},
        Case{"ToyOffInMenu", {"toy_off_in_menu.jsonl"}, Toy::Dbusmock},
        Case{"NoToy", {"no_toy.jsonl"}, Toy::Dbusmock},
        Case{"BluetoothOff", {"bluetooth_off.jsonl"}, Toy::Dbusmock},
        Case{"KnockedOver", {"knocked_over.jsonl"}, Toy::Dbusmock}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blueztest
