// Latency from BLEManager::SendData2Toy to the fake BlueZ receiving the bytes over a private
// bus, through the acquired write socket and through WriteValue: median and 99th percentile.
// Needs dbus-daemon and kelvan-fake-bluez (KELVAN_FAKE_BLUEZ, else beside the build's root).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

#include "engine/Engine.h"
#include "main/kit/ToyProvider.h"
#include "toylink/BLEManager.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path FakePath() {
    if (const char* given = std::getenv("KELVAN_FAKE_BLUEZ"); given && *given) return given;
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "kelvan-fake-bluez";
}

pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A private bus with the fake on it, for the length of one benchmark.
class FakeBus {
  public:
    FakeBus() {
        char pattern[] = "/tmp/kelvan-bench-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        address_ = "unix:path=" + (folder_ / "bus.sock").string();
        std::ofstream(folder_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
               " \"http://www.freedesktop.org/standards/dbus/1.0/"
               "busconfig.dtd\"><busconfig><listen>"
            << address_
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
               "<allow own=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow receive_sender=\"*\"/></policy></busconfig>\n";
        daemon_ =
            Spawn({"dbus-daemon", "--config-file=" + (folder_ / "bus.conf").string(), "--nofork"});
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!connection_ && Clock::now() < deadline) {
            try {
                connection_ = sdbus::createSessionBusConnectionWithAddress(address_);
            } catch (const sdbus::Error&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        if (!connection_) return;
        fake_ = Spawn({FakePath().string()});
        auto bus =
            sdbus::createProxy(*connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        while (Clock::now() < deadline) {
            bool owned = false;
            bus->callMethod("NameHasOwner")
                .onInterface("org.freedesktop.DBus")
                .withArguments(std::string("org.bluez"))
                .storeResultsTo(owned);
            if (owned) {
                control_ = sdbus::createProxy(*connection_, "org.bluez", "/org/kelvan/FakeBluez");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~FakeBus() {
        control_.reset();
        connection_.reset();
        for (pid_t pid : {fake_, daemon_}) {
            if (pid <= 0) continue;
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    bool ok() const { return control_ != nullptr; }
    sdbus::IProxy& control() { return *control_; }
    std::vector<std::int64_t> ReceiptTimes() {
        std::vector<sdbus::Struct<std::int64_t, std::vector<std::uint8_t>, bool>> raw;
        control_->callMethod("TakeReceived")
            .onInterface("org.kelvan.FakeBluez1")
            .storeResultsTo(raw);
        std::vector<std::int64_t> times;
        for (const auto& r : raw)
            times.push_back(std::get<0>(r));
        return times;
    }

  private:
    fs::path folder_;
    std::string address_;
    pid_t daemon_ = -1;
    pid_t fake_ = -1;
    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IProxy> control_;
};

std::int64_t Nanoseconds(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// Frames at real time until the condition holds, so the bus thread's answers come in.
bool StepUntil(engine::Engine& engine, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        engine.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void SendLatency(benchmark::State& state, bool acquireWrite) {
    FakeBus bus;
    if (!bus.ok()) {
        state.SkipWithError("no private bus with the fake BlueZ (dbus-daemon, kelvan-fake-bluez)");
        return;
    }
    bus.control()
        .callMethod("OfferAcquireWrite")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(acquireWrite);
    engine::Engine engine;
    kelvan::ProvideToy(engine, kelvan::ToyBackend::Bluez, nullptr);
    auto& link = engine.CreateObject("BLEManager").AddComponent<kelvan::BLEManager>();
    engine.StepFrames(1);
    link.StartBLE();
    if (!StepUntil(engine, [&] { return link.BLEIsOn() == kelvan::BLE_HW_STATE::BLE_HW_ON; })) {
        state.SkipWithError("the link did not start");
        return;
    }
    link.StartScanningForToy();
    if (!StepUntil(engine, [&] { return link.IsConnectedToToy(); })) {
        state.SkipWithError("the link did not come up");
        return;
    }
    // The first write acquires the socket; it is not what is measured.
    link.SendData2Toy(std::vector<std::uint8_t>{0x50, 0x8D});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bus.ReceiptTimes();

    const std::vector<std::uint8_t> keepAlive{0x50, 0x8D};
    std::vector<std::int64_t> sent;
    for (auto _ : state) {
        sent.push_back(Nanoseconds(Clock::now()));
        link.SendData2Toy(keepAlive);
        // Paced, as the app writes (tens per second), so each write meets idle threads.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<std::int64_t> received = bus.ReceiptTimes();
    if (received.size() != sent.size()) {
        state.SkipWithError("writes went missing");
        return;
    }
    std::vector<double> latency;
    for (std::size_t i = 0; i < sent.size(); ++i)
        latency.push_back((received[i] - sent[i]) / 1000.0);
    std::sort(latency.begin(), latency.end());
    state.counters["median_us"] = latency[latency.size() / 2];
    state.counters["p99_us"] = latency[std::min(latency.size() - 1, latency.size() * 99 / 100)];
}

void BM_SendData2ToyOverAcquiredSocket(benchmark::State& state) {
    SendLatency(state, true);
}
BENCHMARK(BM_SendData2ToyOverAcquiredSocket)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_SendData2ToyOverWriteValue(benchmark::State& state) {
    SendLatency(state, false);
}
BENCHMARK(BM_SendData2ToyOverWriteValue)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
