/*
 * Collects connection facts in layers: the rfkill files first, then the system bus, the owner of
 * org.bluez, the adapter, its power and finally its devices. GatherNow walks these layers on the
 * calling thread and, from the bus onwards, returns at the first one missing with the facts found
 * so far. BlueZ is read as whole snapshots turned into BluezObjects, so a later state needs a new
 * snapshot. Gather runs the same walk on worker_ and hands the answer over through the main
 * thread's queue.
 */
#include "backends/bluez/BluezConnectionProbe.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include <sdbus-c++/sdbus-c++.h>

#include "backends/bluez/BluezObjects.h"
#include "engine/MainThreadQueue.h"

namespace backends {

namespace {

constexpr const char* kBluez = "org.bluez";
constexpr const char* kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
constexpr auto kCallTimeout = std::chrono::seconds(5);
constexpr auto kConnectTimeout = std::chrono::seconds(10);
constexpr std::size_t kLongestRfkillValue = 64;

// The first line of a small file, or empty.
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    // A missing file, an empty one and a line over 64 characters all give an empty string, which
    // matches none of the values compared below. getline drops the newline, so a file holding "1"
    // and a line end compares equal to "1".
    if (!in || !std::getline(in, line) || line.size() > kLongestRfkillValue) return {};
    return line;
}

using Tree = std::map<sdbus::ObjectPath, BluezObjects::Interfaces>;

Tree ManagedObjects(sdbus::IConnection& bus) {
    auto root = sdbus::createProxy(bus, kBluez, "/");
    Tree tree;
    root->callMethod("GetManagedObjects")
        .onInterface("org.freedesktop.DBus.ObjectManager")
        .withTimeout(kCallTimeout)
        .storeResultsTo(tree);
    return tree;
}

BluezObjects Objects(const Tree& tree) {
    BluezObjects objects;
    for (const auto& [path, interfaces] : tree)
        objects.Add(path, interfaces);
    return objects;
}

void CallOn(sdbus::IConnection& bus, const std::string& path, const char* interface,
            const char* method, std::chrono::microseconds timeout = kCallTimeout) {
    auto proxy = sdbus::createProxy(bus, kBluez, path);
    proxy->callMethod(method).onInterface(interface).withTimeout(timeout);
}

// The toys among the adapter's devices: every device named as the toy, with its signal when
// BlueZ has one (a device out of range has none).
void ReadDevices(const BluezObjects& objects, const std::string& adapter,
                 platform::ConnectionFacts& facts, std::string& strongestPath) {
    std::optional<int> strongest;
    for (const std::string& device : objects.Devices(adapter)) {
        const auto name = objects.Read<std::string>(device, BluezObjects::kDevice, "Name");
        const auto address = objects.Read<std::string>(device, BluezObjects::kDevice, "Address");
        const auto rssi = objects.Read<std::int16_t>(device, BluezObjects::kDevice, "RSSI");
        const bool connected =
            objects.Read<bool>(device, BluezObjects::kDevice, "Connected").value_or(false);
        // BlueZ keeps objects for devices it merely remembers, so one counts as seen only with a
        // signal or a live connection. A connected device without RSSI is listed with signal 0.
        if (!address || (!rssi && !connected)) continue;
        facts.seen.push_back({*address, name.value_or(std::string()), rssi.value_or(0)});
        if (connected) facts.linkUp = true;
        // RSSI is negative, so the greater number is the stronger signal: -48 replaces -71. On a
        // tie the earlier path stays. A device without a name is listed in the facts but is never
        // picked for the connection attempt.
        if (name && rssi && (!strongest || *rssi > *strongest)) {
            strongest = *rssi;
            strongestPath = device;
        }
    }
}

}  // namespace

// A folder that cannot be opened yields no entries through the error_code overload, and so counts
// as not blocked. With type "bluetooth", soft "0" and hard "1" the answer is true; one blocked
// radio is enough, even if another is free.
bool BluetoothBlocked(const std::string& rfkillFolder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(rfkillFolder, error)) {
        if (FirstLine(entry.path() / "type") != "bluetooth") continue;
        if (FirstLine(entry.path() / "soft") == "1" || FirstLine(entry.path() / "hard") == "1")
            return true;
    }
    return false;
}

BluezConnectionProbe::BluezConnectionProbe(engine::MainThreadQueue* mainThread, Options options)
    : mainThread_(mainThread), options_(std::move(options)), alive_(std::make_shared<bool>(true)) {}

// The flag silences answers already queued for the main thread, while the join waits for a
// gathering still running, since that thread uses this object's members. Destruction can therefore
// last as long as the rest of that gathering.
BluezConnectionProbe::~BluezConnectionProbe() {
    *alive_ = false;
    std::lock_guard lock(threadMutex_);
    if (worker_.joinable()) worker_.join();
}

platform::ConnectionFacts BluezConnectionProbe::GatherNow() const {
    platform::ConnectionFacts facts;
    facts.blocked = BluetoothBlocked(options_.rfkillFolder);
    std::unique_ptr<sdbus::IConnection> bus;
    try {
        bus = sdbus::createSystemBusConnection();
    } catch (const sdbus::Error&) {
        facts.serviceRunning = false;
        return facts;
    }
    try {
        auto daemon = sdbus::createProxy(*bus, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        bool owned = false;
        // The bus daemon is asked, not BlueZ itself, because this question does not start a
        // service that is not running.
        daemon->callMethod("NameHasOwner")
            .onInterface("org.freedesktop.DBus")
            .withTimeout(kCallTimeout)
            .withArguments(std::string(kBluez))
            .storeResultsTo(owned);
        if (!owned) {
            facts.serviceRunning = false;
            return facts;
        }
        BluezObjects objects = Objects(ManagedObjects(*bus));
        const auto adapter = objects.Adapter(options_.adapterName);
        if (!adapter) {
            facts.adapterPresent = false;
            return facts;
        }
        facts.powered =
            objects.Read<bool>(*adapter, BluezObjects::kAdapter, "Powered").value_or(false);
        if (!facts.powered) return facts;
        if (options_.scanSeconds > 0) {
            CallOn(*bus, *adapter, BluezObjects::kAdapter, "StartDiscovery");
            std::this_thread::sleep_for(std::chrono::duration<double>(options_.scanSeconds));
            try {
                CallOn(*bus, *adapter, BluezObjects::kAdapter, "StopDiscovery");
            } catch (const sdbus::Error&) {
                // Another client may have ended it; the devices seen stay.
            }
            // The first snapshot predates the scan, so devices found by it show up only in a fresh
            // one.
            objects = Objects(ManagedObjects(*bus));
        }
        std::string strongest;
        ReadDevices(objects, *adapter, facts, strongest);
        if (options_.tryConnect && !facts.linkUp && !strongest.empty()) {
            try {
                CallOn(*bus, strongest, BluezObjects::kDevice, "Connect", kConnectTimeout);
                facts.linkUp = true;
                CallOn(*bus, strongest, BluezObjects::kDevice, "Disconnect");
            } catch (const sdbus::Error&) {
                // linkUp is set between the two calls, so a failing Disconnect lands here without
                // being counted as an unanswered connect.
                if (!facts.linkUp) ++facts.connectsUnanswered;
            }
        }
    } catch (const sdbus::Error& error) {
        if (error.getName() == kAccessDenied)
            facts.accessAllowed = false;
        else
            facts.serviceRunning = false;
    }
    return facts;
}

// One gathering runs at a time: a second call blocks its caller until the first thread has
// finished. The posted closure holds its own copy of the alive flag, so it can still check it
// after the probe is gone.
void BluezConnectionProbe::Gather(std::function<void(platform::ConnectionFacts)> done) {
    std::lock_guard lock(threadMutex_);
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread([this, done = std::move(done), alive = alive_] {
        platform::ConnectionFacts facts = GatherNow();
        if (!mainThread_) return;
        mainThread_->Post([alive, done, facts = std::move(facts)] {
            if (*alive) done(facts);
        });
    });
}

}  // namespace backends
