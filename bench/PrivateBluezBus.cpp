/*
 * Sets up a throwaway D-Bus bus in a temporary folder, runs a fake BlueZ on it as a child process,
 * and connects the app's link to that fake. The constructor starts the daemon, exports its
 * address, then starts the fake, in that order because each step relies on the one before. The
 * destructor undoes this in reverse. ConnectLinkOverFake needs a bus that is ok() and steps engine
 * frames while it waits for each stage of the link.
 */
#include "bench/PrivateBluezBus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "main/kit/ToyProvider.h"
#include "toylink/BLEManager.h"

extern char** environ;

namespace kelvan::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path FakePath() {
    if (const char* given = std::getenv("KELVAN_FAKE_BLUEZ"); given && *given) return given;
    std::error_code ec;
    // Two levels above the running binary: /build/bench/app gives /build/kelvan-fake-bluez.
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "kelvan-fake-bluez";
}

}  // namespace

pid_t Spawn(std::vector<std::string> args, const std::string& errors) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // posix_spawnp finds the end of the arguments by this null; the pointers before it point into
    // args, which lives until the return.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // Failure comes back as the return value and may leave pid unspecified, hence the reset to -1.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::int64_t Nanoseconds(Clock::time_point t) {
    // On Linux this clock counts alike in every process, so a send time here can be subtracted
    // from a receipt time taken in the fake.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

bool StepUntil(engine::Engine& engine, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    // The condition is tested before the deadline, so one that already holds runs no frame.
    while (!done()) {
        if (Clock::now() > deadline) return false;
        engine.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void RunFramesFor(engine::Engine& engine, Clock::duration duration) {
    const auto end = Clock::now() + duration;
    // The duration has to stay below StepUntil's fifteen seconds, which would end the run early.
    StepUntil(engine, [&] { return Clock::now() >= end; });
}

PrivateBluezBus::PrivateBluezBus() {
    char pattern[] = "/tmp/kelvan-bench-XXXXXX";
    // Leaves control_ null, so ok() is false, and the folder empty and pids at -1, so the
    // destructor has nothing to undo.
    if (!::mkdtemp(pattern)) return;
    folder_ = pattern;
    address_ = "unix:path=" + (folder_ / "bus.sock").string();
    std::ofstream(folder_ / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
           " \"http://www.freedesktop.org/standards/dbus/1.0/"
           "busconfig.dtd\"><busconfig><listen>"
        << address_
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
           "<allow own=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow receive_sender=\"*\"/></policy></busconfig>\n";
    // With --nofork the spawned pid stays the daemon's own, which the destructor signals and waits
    // for.
    daemon_ =
        Spawn({"dbus-daemon", "--config-file=" + (folder_ / "bus.conf").string(), "--nofork"});
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
    // One ten-second budget covers both loops: if connecting takes 4 s, the fake has 6 s left to
    // claim its name.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!connection_ && Clock::now() < deadline) {
        try {
            connection_ = sdbus::createSessionBusConnectionWithAddress(address_);
        } catch (const sdbus::Error&) {
            // Connecting throws until the daemon listens on its socket, so it is tried again.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (!connection_) return;
    fake_ = Spawn({FakePath().string()});
    auto bus = sdbus::createProxy(*connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    while (Clock::now() < deadline) {
        bool owned = false;
        bus->callMethod("NameHasOwner")
            .onInterface("org.freedesktop.DBus")
            .withArguments(std::string("org.bluez"))
            .storeResultsTo(owned);
        if (owned) {
            // Set only once org.bluez has an owner, which is what ok() reports.
            control_ = sdbus::createProxy(*connection_, "org.bluez", "/org/kelvan/FakeBluez");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

PrivateBluezBus::~PrivateBluezBus() {
    // The proxy uses the connection, so it goes first.
    control_.reset();
    connection_.reset();
    // The fake stops before the bus it is connected to.
    for (pid_t pid : {fake_, daemon_}) {
        // kill with -1 would signal every process this user may signal.
        if (pid <= 0) continue;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

std::vector<std::int64_t> PrivateBluezBus::ReceiptTimes() {
    std::vector<sdbus::Struct<std::int64_t, std::vector<std::uint8_t>, bool>> raw;
    control_->callMethod("TakeReceived").onInterface("org.kelvan.FakeBluez1").storeResultsTo(raw);
    std::vector<std::int64_t> times;
    for (const auto& r : raw)
        times.push_back(std::get<0>(r));
    return times;
}

kelvan::BLEManager* ConnectLinkOverFake(PrivateBluezBus& bus, engine::Engine& engine,
                                        bool acquireWrite, std::string& error) {
    if (!bus.ok()) {
        error = "no private bus with the fake BlueZ (dbus-daemon, kelvan-fake-bluez)";
        return nullptr;
    }
    // Chosen before the link starts, so the offer is in place when it connects.
    bus.control()
        .callMethod("OfferAcquireWrite")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(acquireWrite);
    kelvan::ProvideToy(engine, kelvan::ToyBackend::Bluez, nullptr);
    auto& link = engine.CreateObject("BLEManager").AddComponent<kelvan::BLEManager>();
    engine.StepFrames(1);
    link.StartBLE();
    if (!StepUntil(engine, [&] { return link.BLEIsOn() == kelvan::BLE_HW_STATE::BLE_HW_ON; })) {
        error = "the link did not start";
        return nullptr;
    }
    link.StartScanningForToy();
    if (!StepUntil(engine, [&] { return link.IsConnectedToToy(); })) {
        error = "the link did not come up";
        return nullptr;
    }
    // The first write acquires the socket (or settles on WriteValue); it is not measured.
    link.SendData2Toy(std::vector<std::uint8_t>{0x50, 0x8D});
    // Gives the write time to arrive, so that the call below drains its receipt and later receipts
    // match later writes one to one.
    RunFramesFor(engine, std::chrono::milliseconds(50));
    bus.ReceiptTimes();
    return &link;
}

}  // namespace kelvan::bench
