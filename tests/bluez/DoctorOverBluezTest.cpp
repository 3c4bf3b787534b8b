// The connection doctor's BlueZ probe against the fake BlueZ: each cause the platform can
// tell, read from the bus, the adapter, the radio kill switch and the devices seen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backends/bluez/BluezConnectionProbe.h"
#include "doctor/Diagnosis.h"
#include "sim/Radio.h"
#include "tests/bluez/FakeBluezBus.h"
#include "tests/support/TempFolder.h"

namespace blueztest {
namespace {

using kelvan::doctor::Cause;

// A folder laid out as the kernel's /sys/class/rfkill, with one Bluetooth switch.
struct RfkillFolder {
    testsupport::TempFolder folder;
    // The wlan switch sorts first and is soft-blocked whatever the arguments, so a probe that
    // skipped the type file would report a block even for RfkillFolder(). The arguments set the
    // Bluetooth switch alone.
    explicit RfkillFolder(bool soft = false, bool hard = false) {
        const auto wifi = folder / "rfkill0";
        std::filesystem::create_directories(wifi);
        std::ofstream(wifi / "type") << "wlan\n";
        std::ofstream(wifi / "soft") << "1\n";
        const auto bt = folder / "rfkill1";
        std::filesystem::create_directories(bt);
        std::ofstream(bt / "type") << "bluetooth\n";
        std::ofstream(bt / "soft") << (soft ? "1\n" : "0\n");
        std::ofstream(bt / "hard") << (hard ? "1\n" : "0\n");
    }
    std::string path() const { return folder.Path().string(); }
};

// The options point the probe at the test's own switches, so a real kill switch on the machine
// cannot change a result. With connect false the probe stops at what a scan shows.
backends::BluezConnectionProbe::Options Probe(const RfkillFolder& rfkill, bool connect = true) {
    backends::BluezConnectionProbe::Options o;
    o.rfkillFolder = rfkill.path();
    o.scanSeconds = 0.3;
    o.tryConnect = connect;
    return o;
}

// Two steps: GatherNow collects the facts, from the bus and the switch folder, and Diagnose names
// the cause from those facts alone.
Cause Diagnose(const backends::BluezConnectionProbe::Options& options) {
    const backends::BluezConnectionProbe probe(nullptr, options);
    return kelvan::doctor::Diagnose(probe.GatherNow()).cause;
}

TEST(DoctorOverBluez, TellsEachCauseFromTheBus) {
    // What sets a case up, in order of effect: fakeArgs and denied shape the fake as it starts,
    // set changes it once it runs (null for no change), and softBlock goes into the switch folder.
    struct Case {
        const char* name;
        std::vector<std::string> fakeArgs;
        bool denied;
        std::function<void(FakeBluezBus&)> set;
        bool softBlock;
        Cause cause;
    };
    // Neighbouring cases differ in one thing where causes are easily confused. "switched off" and
    // "blocked" start the same fake with its radio off, and only the soft switch tells them apart.
    const std::vector<Case> cases = {
        {"a toy that answers", {}, false, nullptr, false, Cause::ToyAnswers},
        {"BlueZ not running",
         {},
         false,
         [](FakeBluezBus& b) { b.StopFake(); },
         false,
         Cause::NoBluetoothService},
        {"access refused", {}, true, nullptr, false, Cause::AccessDenied},
        {"no adapter",
         {},
         false,
         [](FakeBluezBus& b) { b.RemoveAdapter(); },
         false,
         Cause::NoAdapter},
        {"switched off", {"--radio-off"}, false, nullptr, false, Cause::BluetoothOff},
        {"blocked", {"--radio-off"}, false, nullptr, true, Cause::Blocked},
        {"toy never seen",
         {},
         false,
         [](FakeBluezBus& b) { b.Toy("power_off"); },
         false,
         Cause::ToyNeverSeen},
        {"toy too weak",
         {},
         false,
         [](FakeBluezBus& b) {
             // The last case also fails its connections but leaves the signal as it was, so -94 is
             // what turns ToyDidNotAnswer into ToyTooWeak.
             b.control()
                 .callMethod("SetRssi")
                 .onInterface("org.kelvan.FakeBluez1")
                 .withArguments(std::string(sim::Radio::kToyAddress), std::int32_t{-94});
             // So far away, it does not answer either.
             b.control()
                 .callMethod("FailConnections")
                 .onInterface("org.kelvan.FakeBluez1")
                 .withArguments(1.0);
         },
         false,
         Cause::ToyTooWeak},
        {"toy does not answer",
         {},
         false,
         [](FakeBluezBus& b) {
             b.control()
                 .callMethod("FailConnections")
                 .onInterface("org.kelvan.FakeBluez1")
                 .withArguments(1.0);
         },
         false,
         Cause::ToyDidNotAnswer},
    };
    for (const Case& c : cases) {
        // A fresh fake for each case, so a stopped service or a removed adapter does not reach the
        // next one.
        FakeBluezBus bus(c.fakeArgs, c.denied);
        if (c.set) c.set(bus);
        const RfkillFolder rfkill(c.softBlock);
        const Cause cause = Diagnose(Probe(rfkill));
        // EXPECT rather than ASSERT, so one wrong cause does not hide the cases after it.
        EXPECT_EQ(cause, c.cause) << c.name << ": " << kelvan::doctor::CauseName(cause);
    }
}

TEST(DoctorOverBluez, SeesTheToyWithItsSignalWithoutConnecting) {
    FakeBluezBus bus;
    const RfkillFolder rfkill;
    const backends::BluezConnectionProbe probe(nullptr, Probe(rfkill, false));
    const auto facts = probe.GatherNow();
    ASSERT_FALSE(facts.seen.empty());
    bool toy = false;
    // Looks for one entry with all three properties, as other devices may be in the list. A
    // received signal strength is in dBm and below zero here, so a value left at 0 does not pass.
    for (const auto& d : facts.seen)
        toy = toy || (d.address == sim::Radio::kToyAddress && d.name == "Kelvan" && d.rssi < 0);
    EXPECT_TRUE(toy);
    // No connection was tried, so the best the doctor can say is ToyNearby, where the same fake
    // gives ToyAnswers with one.
    EXPECT_FALSE(facts.linkUp);
    EXPECT_EQ(kelvan::doctor::Diagnose(facts).cause, Cause::ToyNearby);
}

TEST(DoctorOverBluez, ReadsTheKillSwitchOfBluetoothOnly) {
    // The temporary folder lives until the whole statement ends, so its files are still there
    // while BluetoothBlocked reads them.
    EXPECT_FALSE(backends::BluetoothBlocked(RfkillFolder().path()))
        << "the wlan switch is not ours";
    EXPECT_TRUE(backends::BluetoothBlocked(RfkillFolder(true).path()));
    EXPECT_TRUE(backends::BluetoothBlocked(RfkillFolder(false, true).path()));
    // A machine with no switch folder counts as not blocked.
    EXPECT_FALSE(backends::BluetoothBlocked("/nonexistent/rfkill"));
}

}  // namespace
}  // namespace blueztest

namespace blueztest {
namespace {

// The status stays -1 when the command did not exit normally, which matches neither of the codes
// the test expects.
struct DoctorRun {
    int status = -1;
    std::string out;
};

// kelvan-app --doctor against the fake BlueZ, its standard output and exit status.
DoctorRun RunDoctor(const std::string& fakeArgs, const std::string& appArgs) {
    testsupport::TempFolder folder;
    const std::string out = (folder / "out").string();
    // The program paths are quoted, but fakeArgs and appArgs are not: the shell splits "--lang
    // german" into two arguments and turns an empty string into none.
    const std::string command = std::string("KELVAN_FAKE_BLUEZ='") + KELVAN_FAKE_BLUEZ_PATH +
                                "' '" + KELVAN_WITH_FAKE_BLUEZ + "' " + fakeArgs + " '" +
                                KELVAN_APP_PATH + "' --doctor --toy bluez " + appArgs + " > " +
                                out + " 2>/dev/null";
    DoctorRun run;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: an exit with 1 comes back as 256, and
    // WEXITSTATUS makes it 1 again.
    if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    std::ifstream in(out);
    run.out.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

TEST(DoctorCommand, ExitsZeroWhenTheToyAnswersAndSaysWhyNotOtherwise) {
    const DoctorRun answers = RunDoctor("", "");
    EXPECT_EQ(answers.status, 0) << answers.out;
    EXPECT_NE(answers.out.find("Toy answered:              yes"), std::string::npos) << answers.out;
    EXPECT_NE(answers.out.find("Kelvan is connected and answering."), std::string::npos)
        << answers.out;

    // In German, to show that the explanation follows the language while the cause's name in
    // brackets stays as it is in the code.
    const DoctorRun off = RunDoctor("--radio-off", "--lang german");
    EXPECT_EQ(off.status, 1) << off.out;
    EXPECT_NE(off.out.find("Bluetooth ist ausgeschaltet."), std::string::npos) << off.out;
    EXPECT_NE(off.out.find("(BluetoothOff)"), std::string::npos) << off.out;
}

}  // namespace
}  // namespace blueztest
