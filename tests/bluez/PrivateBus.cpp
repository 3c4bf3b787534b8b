#include "tests/bluez/PrivateBus.h"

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

extern char** environ;

namespace blueztest {

namespace {

using namespace std::chrono_literals;
// Generous: a loaded machine may take seconds to start a daemon or an interpreter.
constexpr auto kStartLimit = 20s;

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

}  // namespace

pid_t SpawnProgram(std::vector<std::string> args, const std::string& output,
                   const std::string& errors) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

void StopProgram(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

bool ProgramExited(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

PrivateBus::PrivateBus(bool denyBluez) {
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
    try {
        daemon_ = SpawnProgram(
            {"dbus-daemon", "--config-file=" + (folder_ / "bus.conf").string(), "--nofork"}, {},
            (folder_ / "daemon.log").string());
    } catch (const std::runtime_error&) {
        throw std::runtime_error("dbus-daemon is missing: install the dbus package");
    }
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);

    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    // sdbus-c++ leaks its bus object when a connection attempt fails, so the socket is
    // tried by hand until the daemon answers.
    while (!Listening(socket)) {
        if (std::chrono::steady_clock::now() > deadline || ProgramExited(daemon_))
            throw std::runtime_error("the private bus did not start");
        std::this_thread::sleep_for(5ms);
    }
    while (!connection_) {
        try {
            connection_ = sdbus::createSessionBusConnectionWithAddress(address_);
        } catch (const sdbus::Error&) {
            if (std::chrono::steady_clock::now() > deadline || ProgramExited(daemon_))
                throw std::runtime_error("the private bus did not start");
            std::this_thread::sleep_for(5ms);
        }
    }
}

PrivateBus::~PrivateBus() {
    connection_.reset();
    StopProgram(daemon_);
}

void PrivateBus::WaitForName(const std::string& name, pid_t owner, const std::string& what) {
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    auto bus = sdbus::createProxy(*connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    for (;;) {
        bool owned = false;
        bus->callMethod("NameHasOwner")
            .onInterface("org.freedesktop.DBus")
            .withArguments(name)
            .storeResultsTo(owned);
        if (owned) return;
        if (std::chrono::steady_clock::now() > deadline || ProgramExited(owner))
            throw std::runtime_error(what + " did not come up");
        std::this_thread::sleep_for(5ms);
    }
}

std::map<sdbus::ObjectPath, PrivateBus::Interfaces> PrivateBus::ManagedObjects() {
    auto root = sdbus::createProxy(*connection_, "org.bluez", "/");
    std::map<sdbus::ObjectPath, Interfaces> objects;
    root->callMethod("GetManagedObjects")
        .onInterface("org.freedesktop.DBus.ObjectManager")
        .storeResultsTo(objects);
    return objects;
}

namespace {

template <typename T>
T ValueOr(const std::map<std::string, sdbus::Variant>& properties, const std::string& name,
          T otherwise) {
    const auto found = properties.find(name);
    if (found == properties.end() || !found->second.containsValueOfType<T>()) return otherwise;
    return found->second.get<T>();
}

}  // namespace

bool DeviceConnected(const ManagedObjects& objects, const std::string& address) {
    for (const auto& [path, interfaces] : objects) {
        const auto device = interfaces.find("org.bluez.Device1");
        if (device == interfaces.end()) continue;
        if (ValueOr<std::string>(device->second, "Address", {}) == address)
            return ValueOr(device->second, "Connected", false);
    }
    return false;
}

bool CharacteristicFlag(const ManagedObjects& objects, const std::string& uuid,
                        const std::string& name) {
    for (const auto& [path, interfaces] : objects) {
        const auto c = interfaces.find("org.bluez.GattCharacteristic1");
        if (c == interfaces.end()) continue;
        if (ValueOr<std::string>(c->second, "UUID", {}) == uuid)
            return ValueOr(c->second, name, false);
    }
    return false;
}

}  // namespace blueztest
