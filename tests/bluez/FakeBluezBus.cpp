#include "tests/bluez/FakeBluezBus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace blueztest {

namespace {

// Whether something accepts connections on the unix socket at path.
bool Listening(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

pid_t Spawn(std::vector<std::string> args, const std::string& errors = {}) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

bool Exited(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

FakeBluezBus::FakeBluezBus(const std::vector<std::string>& fakeArgs, bool denyBluez) {
    const std::string socket = (folder_ / "bus.sock").string();
    address_ = "unix:path=" + socket;
    std::ofstream(folder_ / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><listen>"
        << address_
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
           "<allow own=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow receive_sender=\"*\"/>"
        << (denyBluez ? "<deny send_destination=\"org.bluez\" "
                        "send_interface=\"org.freedesktop.DBus.ObjectManager\"/>"
                      : "")
        << "</policy></busconfig>\n";
    daemon_ = Spawn({"dbus-daemon", "--config-file=" + (folder_ / "bus.conf").string(), "--nofork"},
                    (folder_ / "daemon.log").string());
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);

    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // sdbus-c++ leaks its bus object when a connection attempt fails, so the socket is
    // tried by hand until the daemon answers.
    while (!Listening(socket)) {
        if (std::chrono::steady_clock::now() > deadline || Exited(daemon_))
            throw std::runtime_error("the private bus did not start");
        std::this_thread::sleep_for(5ms);
    }
    while (!connection_) {
        try {
            connection_ = sdbus::createSessionBusConnectionWithAddress(address_);
        } catch (const sdbus::Error&) {
            if (std::chrono::steady_clock::now() > deadline || Exited(daemon_))
                throw std::runtime_error("the private bus did not start");
            std::this_thread::sleep_for(5ms);
        }
    }
    std::vector<std::string> args{KELVAN_FAKE_BLUEZ_PATH};
    args.insert(args.end(), fakeArgs.begin(), fakeArgs.end());
    fake_ = Spawn(args);
    auto bus = sdbus::createProxy(*connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    for (;;) {
        bool owned = false;
        bus->callMethod("NameHasOwner")
            .onInterface("org.freedesktop.DBus")
            .withArguments(std::string("org.bluez"))
            .storeResultsTo(owned);
        if (owned) break;
        if (std::chrono::steady_clock::now() > deadline || Exited(fake_))
            throw std::runtime_error("kelvan-fake-bluez did not come up");
        std::this_thread::sleep_for(5ms);
    }
    control_ = sdbus::createProxy(*connection_, "org.bluez", "/org/kelvan/FakeBluez");
}

FakeBluezBus::~FakeBluezBus() {
    control_.reset();
    connection_.reset();
    Stop(fake_);
    Stop(daemon_);
}

void FakeBluezBus::Toy(const std::string& action) {
    std::string error;
    control_->callMethod("Toy")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(action, 0.0, 0.0, 0.0)
        .storeResultsTo(error);
    if (!error.empty()) throw std::runtime_error(error);
}

void FakeBluezBus::StopFake() {
    Stop(std::exchange(fake_, -1));
}

void FakeBluezBus::SetRadio(bool on) {
    control_->callMethod("SetRadio").onInterface("org.kelvan.FakeBluez1").withArguments(on);
}

void FakeBluezBus::SetRadioOffOrder(const std::string& order) {
    control_->callMethod("SetRadioOffOrder")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(order);
}

void FakeBluezBus::RemoveAdapter() {
    control_->callMethod("RemoveAdapter").onInterface("org.kelvan.FakeBluez1");
}

void FakeBluezBus::RestoreAdapter() {
    control_->callMethod("RestoreAdapter").onInterface("org.kelvan.FakeBluez1");
}

void FakeBluezBus::ResolveServicesAfter(double seconds) {
    control_->callMethod("ResolveServicesAfter")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(seconds);
}

void FakeBluezBus::HoldWriteResponses(bool hold) {
    control_->callMethod("HoldWriteResponses")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(hold);
}

std::map<sdbus::ObjectPath, FakeBluezBus::Interfaces> FakeBluezBus::ManagedObjects() {
    auto root = sdbus::createProxy(*connection_, "org.bluez", "/");
    std::map<sdbus::ObjectPath, Interfaces> objects;
    root->callMethod("GetManagedObjects")
        .onInterface("org.freedesktop.DBus.ObjectManager")
        .storeResultsTo(objects);
    return objects;
}

bool FakeBluezBus::DeviceConnected(const std::string& address) {
    for (auto& [path, interfaces] : ManagedObjects()) {
        const auto device = interfaces.find("org.bluez.Device1");
        if (device == interfaces.end()) continue;
        const auto& properties = device->second;
        const auto a = properties.find("Address");
        const auto connected = properties.find("Connected");
        if (a != properties.end() && a->second.get<std::string>() == address &&
            connected != properties.end())
            return connected->second.get<bool>();
    }
    return false;
}

std::vector<FakeBluezBus::Receipt> FakeBluezBus::TakeReceived() {
    std::vector<sdbus::Struct<std::int64_t, std::vector<std::uint8_t>, bool>> raw;
    control_->callMethod("TakeReceived").onInterface("org.kelvan.FakeBluez1").storeResultsTo(raw);
    std::vector<Receipt> out;
    for (auto& r : raw)
        out.push_back({std::get<0>(r), std::get<1>(r), std::get<2>(r)});
    return out;
}

}  // namespace blueztest
