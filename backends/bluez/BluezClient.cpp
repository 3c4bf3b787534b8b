/*
 * Keeps a copy of BlueZ's D-Bus object tree and runs scans, one device link, notifications and
 * writes on top of it. One bulk read and the change signals fill the copy, and the methods decide
 * from it instead of asking the bus each time. Requests are asynchronous; a reply that touches the
 * link first compares the link's id, since callbacks may have closed or replaced it meanwhile.
 * Start has to succeed before Scan or Connect, because it picks the adapter they use. Writes queue
 * per characteristic and leave by an acquired socket or by WriteValue calls.
 */
#include "backends/bluez/BluezClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "backends/bluez/AdvertisementRecords.h"
#include "engine/Log.h"

namespace backends {

namespace {

constexpr const char* kBluez = "org.bluez";
constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kNotEnabled = "Bluetooth LE Not Enabled";
constexpr const char* kPoweredOff = "Bluetooth LE Powered Off";
constexpr const char* kWriteFailed = "Failed to write characteristic";
constexpr const char* kNotifyFailed = "Failed to set characteristic notification";
// A call left unanswered this long has its reply handler run with an error, so work that continues
// in the handler is not stranded.
constexpr auto kCallTimeout = std::chrono::seconds(5);
// Handed to each characteristic's lane. While a lane is full, FlushQueue keeps further WriteValue
// calls waiting, and the next reply resumes them.
constexpr int kMostWritesInFlight = 32;
// BlueZ gives up on a connection by itself well within this.
constexpr auto kConnectTimeout = std::chrono::seconds(40);

using Properties = BluezObjects::Properties;
using ManagedObjects = std::map<sdbus::ObjectPath, BluezObjects::Interfaces>;

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

void Warn(const std::string& text) {
    engine::Debug::LogWarning("BlueZ: " + text);
}

}  // namespace

BluezClient::BluezClient(sdbus::IConnection* bus, std::string adapterName,
                         std::function<void(bool)> onPowered, Failure onError,
                         std::function<void(int fd, Done ready)> whenWritable, Done wake)
    : bus_(bus),
      adapterName_(std::move(adapterName)),
      onPowered_(std::move(onPowered)),
      onError_(std::move(onError)),
      whenWritable_(std::move(whenWritable)),
      wake_(std::move(wake)) {
    // May call onPowered_ before the constructor returns: without a bus the adapter is reported
    // off right here, so the callbacks must be usable already.
    Load();
}

// Ends the link without running `dropped` and without asking BlueZ to disconnect; Stop is what
// sends that request.
BluezClient::~BluezClient() {
    CloseLink();
}

// --------------------------------------------------------------------------- The object tree

void BluezClient::Load() {
    try {
        Watch();
    } catch (const sdbus::Error& e) {
        // A bus that takes no match rules is as good as none: the adapter counts as absent.
        Warn("the bus cannot be watched (" + e.getMessage() + ")");
        // Releasing the slots takes back the rules that were added before the failure, so no
        // handler runs for a tree that is only half watched.
        matches_.clear();
        proxies_.clear();
        bus_ = nullptr;
        // Lets WhenLoaded run work at once, so Start answers that the adapter is not enabled
        // instead of waiting for a tree that will not be read.
        loaded_ = true;
        UpdatePowered();
    }
}

void BluezClient::Watch() {
    if (!bus_) {
        loaded_ = true;
        UpdatePowered();
        return;
    }
    // Reading a message of an unexpected shape throws. The handlers read the whole message before
    // they touch objects_, so one that cannot be read leaves the copy as it was, and the exception
    // stays out of the bus loop.
    auto Guarded = [this](void (BluezClient::*handler)(sdbus::Message&)) {
        return [this, handler](sdbus::Message& m) {
            try {
                (this->*handler)(m);
            } catch (const sdbus::Error& e) {
                Warn("a malformed signal was ignored (" + e.getMessage() + ")");
            }
        };
    };
    // Signals first, so nothing that changes during the first read is missed.
    const std::string sender = std::string("sender='") + kBluez + "'";
    matches_.push_back(bus_->addMatch(
        "type='signal'," + sender + ",interface='" + kObjectManager + "',member='InterfacesAdded'",
        Guarded(&BluezClient::OnInterfacesAdded)));
    matches_.push_back(bus_->addMatch("type='signal'," + sender + ",interface='" + kObjectManager +
                                          "',member='InterfacesRemoved'",
                                      Guarded(&BluezClient::OnInterfacesRemoved)));
    matches_.push_back(
        bus_->addMatch("type='signal'," + sender + ",interface='" + kProperties +
                           "',member='PropertiesChanged',path_namespace='/org/bluez'",
                       Guarded(&BluezClient::OnPropertiesChanged)));
    // This one comes from the bus daemon, not from BlueZ, so it still arrives when BlueZ itself is
    // gone.
    matches_.push_back(bus_->addMatch(
        "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
        "member='NameOwnerChanged',arg0='org.bluez'",
        Guarded(&BluezClient::OnOwnerChanged)));
    ReadTree();
}

// The work may run before this returns or after a later reply, so callers must not rely on either.
// It also runs after a failed read, and then finds no adapter.
void BluezClient::WhenLoaded(std::function<void()> work) {
    if (loaded_)
        work();
    else
        afterLoad_.push_back(std::move(work));
}

void BluezClient::OnInterfacesAdded(sdbus::Message& message) {
    sdbus::ObjectPath path;
    BluezObjects::Interfaces interfaces;
    message >> path >> interfaces;
    // The copy is updated first, because UpdatePowered and Report read from it and not from the
    // message.
    objects_.Add(path, interfaces);
    if (interfaces.count(BluezObjects::kAdapter)) UpdatePowered();
    // Until StartDiscovery is answered, new devices only go into the copy; ReportAll delivers them
    // once discovering_ is set.
    if (interfaces.count(BluezObjects::kDevice) && scanning_ && discovering_ &&
        objects_.IsDeviceOf(adapter_, path))
        Report(path);
}

void BluezClient::OnInterfacesRemoved(sdbus::Message& message) {
    sdbus::ObjectPath path;
    std::vector<std::string> interfaces;
    message >> path >> interfaces;
    // Only the loss of the device interface ends the link; another interface leaving the same
    // object does not.
    const bool linkGone =
        link_ && path == link_->path && Contains(interfaces, BluezObjects::kDevice);
    objects_.Remove(path, interfaces);
    // Dropped after the removal, so a Connect made from `dropped` searches a tree that no longer
    // holds the device.
    if (linkGone) Drop();
    if (Contains(interfaces, BluezObjects::kAdapter)) UpdatePowered();
}

void BluezClient::OnPropertiesChanged(sdbus::Message& message) {
    const std::string path = message.getPath();
    std::string interface;
    Properties changed;
    std::vector<std::string> invalidated;
    message >> interface >> changed >> invalidated;
    objects_.Change(path, interface, changed, invalidated);

    if (interface == BluezObjects::kAdapter) {
        UpdatePowered();
    } else if (interface == BluezObjects::kDevice) {
        if (link_ && path == link_->path) {
            const auto connected = objects_.Read<bool>(path, interface, "Connected");
            // The change itself must name Connected. While Connect is pending the copy still says
            // false, and a mere RSSI change would otherwise drop the link being set up.
            if (changed.count("Connected") && connected && !*connected) {
                DropAfterAdapterCheck();
                return;
            }
            // This signal can come before or after the reply to Connect. Both paths call
            // MarkConnected, and the first one to arrive reports the connection.
            if (connected && *connected) MarkConnected();
            if (objects_.Read<bool>(path, interface, "ServicesResolved").value_or(false))
                Discover();
        }
        // Only a change to one of these counts as a sighting. A change of Connected alone, for
        // instance, brings no report.
        static const std::vector<std::string> kSeen{
            "Name", "Alias", "RSSI", "UUIDs", "ManufacturerData", "ServiceData"};
        const bool seen = std::any_of(kSeen.begin(), kSeen.end(), [&](const std::string& key) {
            return changed.count(key) > 0;
        });
        if (seen && scanning_ && discovering_ && objects_.IsDeviceOf(adapter_, path)) Report(path);
    } else if (interface == BluezObjects::kCharacteristic) {
        // A link has one subscription, so values of other characteristics only update the copy.
        // Clearing notify stops delivery at once, before BlueZ has answered StopNotify.
        if (!link_ || path != link_->notifyPath || !link_->notify) return;
        const auto value = changed.find("Value");
        if (value == changed.end() || !value->second.containsValueOfType<Bytes>()) return;
        // A copy: the callback may unsubscribe.
        auto notify = link_->notify;
        notify(value->second.get<Bytes>());
    }
}

void BluezClient::OnOwnerChanged(sdbus::Message& message) {
    std::string name, before, after;
    message >> name >> before >> after;
    if (name != kBluez) return;
    // BlueZ went away or came back: start over from what it shows now. Gone, it counts as a
    // radio switched off.
    objects_.Clear();
    // A BlueZ that has restarted runs no discovery for us, so a stale true would make the next
    // Scan wait for reports without starting one.
    discovering_ = false;
    // With the tree empty this reads as switched off. If Start had succeeded, the app gets the
    // error text and the drop from here, and must call Start again.
    UpdatePowered();
    // Covers a link that UpdatePowered left alone; it does nothing when the link was already
    // dropped there.
    if (link_) Drop();
    if (after.empty()) return;
    // Work asked for from now on waits for the new tree. When BlueZ is gone for good this is not
    // reached, and Start fails at once instead of waiting.
    loaded_ = false;
    ReadTree();
}

void BluezClient::ReadTree() {
    Proxy("/")
        .callMethodAsync("GetManagedObjects")
        .onInterface(kObjectManager)
        .withTimeout(kCallTimeout)
        .uponReplyInvoke([this](const sdbus::Error* error, const ManagedObjects& objects) {
            if (error) {
                Warn("no BlueZ on the bus (" + error->getMessage() + ")");
            } else {
                for (const auto& [path, interfaces] : objects)
                    objects_.Add(path, interfaces);
            }
            // Set after an error too, so queued work runs and reports failure rather than waiting
            // forever.
            loaded_ = true;
            // Before the queued work, so the app hears the adapter's state ahead of the result of
            // its Start.
            UpdatePowered();
            // The list is emptied before the loop. Work that calls WhenLoaded again runs directly,
            // as loaded_ is true, and does not grow the list being walked.
            for (auto& work : std::exchange(afterLoad_, {}))
                work();
        });
}

void BluezClient::UpdatePowered() {
    const auto adapter = objects_.Adapter(adapterName_);
    const bool powered =
        adapter && objects_.Read<bool>(*adapter, BluezObjects::kAdapter, "Powered").value_or(false);
    // lastPowered_ starts without a value, so the first call reports even an adapter that is off;
    // after that only changes are passed on.
    if (lastPowered_ != powered) {
        lastPowered_ = powered;
        if (onPowered_) onPowered_(powered);
    }
    if (powered || !started_) return;
    // Cleared before the callbacks below, so a Scan or Connect made from them is refused, and a
    // repeated call does not report the same switch-off twice.
    started_ = false;
    scanning_ = false;
    discovering_ = false;
    report_ = nullptr;
    // The text first, then the drop, as a phone reports a radio switched off.
    onError_(kPoweredOff);
    Drop();
}

// --------------------------------------------------------------------------- The stack

void BluezClient::Start(std::function<void(engine::Result<>)> done) {
    // An absent adapter and one that is off give the same error. `done` may run before Start
    // returns, when the tree is already loaded.
    WhenLoaded([this, done = std::move(done)] {
        const auto adapter = objects_.Adapter(adapterName_);
        const bool powered =
            adapter &&
            objects_.Read<bool>(*adapter, BluezObjects::kAdapter, "Powered").value_or(false);
        if (!powered) {
            done(engine::Error(std::string(kNotEnabled)));
            return;
        }
        // Scan, Connect and the signal handlers use this path until the next successful Start.
        adapter_ = *adapter;
        started_ = true;
        done({});
    });
}

void BluezClient::Stop() {
    StopScan();
    if (link_ && bus_) {
        Proxy(link_->path)
            .callMethodAsync("Disconnect")
            .onInterface(BluezObjects::kDevice)
            .withTimeout(kCallTimeout)
            .uponReplyInvoke([](const sdbus::Error*) {});
    }
    // The link ends at once without `dropped`, whatever BlueZ answers. The path was needed for the
    // call above, so this comes after it.
    CloseLink();
    started_ = false;
}

// --------------------------------------------------------------------------- Scanning

void BluezClient::Scan(std::function<void(const DeviceReport&)> report) {
    if (!started_) {
        onError_("Scan failed: Bluetooth LE is not started");
        return;
    }
    report_ = std::move(report);
    scanning_ = true;
    // A discovery that is already running signals only changes, so the new receiver first gets the
    // devices already in the copy.
    if (discovering_) {
        ReportAll();
        return;
    }
    // DuplicateData keeps changes coming from a device that repeats the same advertisement; Report
    // depends on such changes after the first sighting.
    const Properties filter{{"Transport", sdbus::Variant(std::string("le"))},
                            {"DuplicateData", sdbus::Variant(true)}};
    Proxy(adapter_)
        .callMethodAsync("SetDiscoveryFilter")
        .onInterface(BluezObjects::kAdapter)
        .withTimeout(kCallTimeout)
        .withArguments(filter)
        .uponReplyInvoke([this](const sdbus::Error* error) {
            // A refusal is only logged: discovery still starts, just without this filter.
            if (error) Warn("the discovery filter was refused (" + error->getMessage() + ")");
            // StopScan may have been called while the filter was on its way; nothing is started
            // then.
            if (scanning_) StartDiscovery();
        });
}

void BluezClient::StartDiscovery() {
    Proxy(adapter_)
        .callMethodAsync("StartDiscovery")
        .onInterface(BluezObjects::kAdapter)
        .withTimeout(kCallTimeout)
        .uponReplyInvoke([this](const sdbus::Error* error) {
            // InProgress means a discovery is already running or starting, which serves as well as
            // a new one.
            if (error && error->getName() != "org.bluez.Error.InProgress") {
                scanning_ = false;
                onError_("Scan failed: " + error->getMessage());
                return;
            }
            // Set before the check below, because StopScan sends StopDiscovery only while this is
            // true. A StopScan made during the call found it false and sent nothing, so it is
            // repeated here.
            discovering_ = true;
            if (scanning_) {
                ReportAll();
            } else {
                StopScan();
            }
        });
}

void BluezClient::StopScan() {
    scanning_ = false;
    report_ = nullptr;
    if (!discovering_ || !bus_) return;
    discovering_ = false;
    Proxy(adapter_)
        .callMethodAsync("StopDiscovery")
        .onInterface(BluezObjects::kAdapter)
        .withTimeout(kCallTimeout)
        .uponReplyInvoke([](const sdbus::Error*) {});
}

void BluezClient::Report(const std::string& path) {
    if (!report_) return;
    // BlueZ keeps a device for a while after it went quiet (a bonded one for good) and shows
    // its signal only while a discovery sees it: without one, it is in range only when BlueZ
    // holds a link to it (left connected, it does not advertise).
    const auto rssi = objects_.Read<std::int16_t>(path, BluezObjects::kDevice, "RSSI");
    if (!rssi && !objects_.Read<bool>(path, BluezObjects::kDevice, "Connected").value_or(false))
        return;
    DeviceReport report;
    const auto address = objects_.Read<std::string>(path, BluezObjects::kDevice, "Address");
    if (!address) return;
    report.address = *address;
    if (auto name = objects_.Read<std::string>(path, BluezObjects::kDevice, "Name")) {
        report.name = *name;
    }
    if (report.name.empty()) {
        // An alias the user gave; BlueZ's own alias for a nameless device is its address.
        std::string dashed = *address;
        std::replace(dashed.begin(), dashed.end(), ':', '-');
        const auto alias = objects_.Read<std::string>(path, BluezObjects::kDevice, "Alias");
        // Only the separators differ, 0A:1B becoming 0A-1B, so an alias equal to either spelling
        // is no name and the report's name stays empty.
        if (alias && *alias != dashed && *alias != *address) report.name = *alias;
    }
    // Zero stands for a linked device without a measured signal. ReportAll uses -128 for the same
    // case, so that it sorts last instead of first.
    report.rssi = rssi.value_or(0);
    const auto uuids =
        objects_.Read<std::vector<std::string>>(path, BluezObjects::kDevice, "UUIDs");
    report.services = uuids.value_or(std::vector<std::string>{});
    // The bytes are built from the name and the services alone, so manufacturer and service data
    // are not passed on.
    report.advertisement = AdvertisementRecords(report.name, report.services);
    // Called through a copy, because the receiver may call StopScan, which clears report_ while it
    // is still running.
    auto deliver = report_;
    deliver(report);
}

void BluezClient::ReportAll() {
    // The devices BlueZ shows with a signal or a link are in range now; the rest once seen.
    std::vector<std::string> paths = objects_.Devices(adapter_);
    // An empty preference matches nothing, so the order then depends on signal alone.
    const auto first = [this](const std::string& path) {
        return !preferred_.empty() &&
               objects_.Read<std::string>(path, BluezObjects::kDevice, "Address") == preferred_;
    };
    const auto rssi = [this](const std::string& path) {
        return objects_.Read<std::int16_t>(path, BluezObjects::kDevice, "RSSI").value_or(-128);
    };
    // The preferred device first, then falling signal: -50, -70, then a linked device without RSSI
    // as -128. Equal ones keep the order Devices gave.
    std::stable_sort(paths.begin(), paths.end(), [&](const std::string& a, const std::string& b) {
        if (first(a) != first(b)) return first(a);
        return rssi(a) > rssi(b);
    });
    for (const std::string& path : paths) {
        // A receiver that stops the scan, for example after finding its device, ends the walk
        // here.
        if (!scanning_) return;
        Report(path);
    }
}

// --------------------------------------------------------------------------- Connections

void BluezClient::Connect(const std::string& address, ConnectCallbacks callbacks) {
    if (!started_) {
        onError_("Connect failed: Bluetooth LE is not started");
        return;
    }
    // The earlier link ends without `dropped`, and replies still due for it then fail the id
    // check.
    if (link_) CloseLink();
    const auto path = objects_.DeviceByAddress(adapter_, address);
    if (!path) {
        // Connect is called on the device's own object, so a device missing from the copy cannot
        // be reached. `dropped` then runs without `connected` before it.
        if (callbacks.dropped) callbacks.dropped();
        return;
    }
    Link link;
    // Ids start at 1 and are not reused, so a late reply is told apart even when the same address
    // was connected again.
    link.id = ++lastLinkId_;
    link.address = address;
    link.path = *path;
    link.callbacks = std::move(callbacks);
    link_ = std::move(link);
    Proxy(*path)
        .callMethodAsync("Connect")
        .onInterface(BluezObjects::kDevice)
        .withTimeout(kConnectTimeout)
        .uponReplyInvoke([this, id = link_->id](const sdbus::Error* error) {
            if (!link_ || link_->id != id) return;
            const bool connected =
                objects_.Read<bool>(link_->path, BluezObjects::kDevice, "Connected")
                    .value_or(false);
            // An error counts only if the copy also shows no connection. If the device is already
            // connected, or the Connected signal came first, the link goes on.
            if (error && !connected) {
                Warn("connect failed (" + error->getName() + ")");
                Drop();
                return;
            }
            MarkConnected();
            // Needed when the services were resolved before this reply, as no further signal may
            // come. The id is compared again because `connected` may have closed or replaced the
            // link.
            if (link_ && link_->id == id &&
                objects_.Read<bool>(link_->path, BluezObjects::kDevice, "ServicesResolved")
                    .value_or(false))
                Discover();
        });
}

void BluezClient::MarkConnected() {
    if (!link_ || link_->connected) return;
    link_->connected = true;
    if (link_->callbacks.connected) link_->callbacks.connected();
}

void BluezClient::Discover() {
    if (!link_ || !link_->connected || link_->discovered) return;
    // Set before the callbacks, so each link reports its services once although both the Connect
    // reply and later signals lead here.
    link_->discovered = true;
    const std::uint64_t id = link_->id;
    // A copy, since a callback may close the link that owns the originals.
    const ConnectCallbacks callbacks = link_->callbacks;
    for (const std::string& service : objects_.Services(link_->path)) {
        const auto uuid = objects_.Read<std::string>(service, BluezObjects::kService, "UUID");
        if (!uuid) continue;
        if (callbacks.service) callbacks.service(*uuid);
        for (const std::string& c : objects_.Characteristics(service)) {
            const auto cu = objects_.Read<std::string>(c, BluezObjects::kCharacteristic, "UUID");
            if (cu && callbacks.characteristic) callbacks.characteristic(*uuid, *cu);
            // A callback may have disconnected or connected anew; the rest of the walk would then
            // describe a link that is gone.
            if (!link_ || link_->id != id) return;
        }
    }
}

void BluezClient::DropAfterAdapterCheck() {
    // A radio switched off drops its links before it reports itself off. One round trip to
    // BlueZ lets a Powered change already on its way arrive first, so the app hears of the
    // radio before the drop, whatever order BlueZ sends them in.
    link_->notifyPath.clear();
    // No more values are delivered during the round trip, although the link itself still stands
    // until the reply.
    link_->notify = nullptr;
    Proxy(adapter_)
        .callMethodAsync("Get")
        .onInterface(kProperties)
        .withTimeout(kCallTimeout)
        .withArguments(std::string(BluezObjects::kAdapter), std::string("Powered"))
        .uponReplyInvoke([this, id = link_->id](const sdbus::Error*, const sdbus::Variant&) {
            // Only the arrival of the reply matters, not its value or error, so a timeout drops
            // the link too. If UpdatePowered dropped it first, the id check makes this do nothing.
            if (link_ && link_->id == id) Drop();
        });
}

void BluezClient::Drop() {
    if (!link_) return;
    // Copied out because CloseLink destroys the callbacks. The link is closed first, so `dropped`
    // may call Connect and the new link survives.
    Done dropped = link_->callbacks.dropped;
    CloseLink();
    if (dropped) dropped();
}

void BluezClient::CloseLink() {
    if (!link_) return;
    // The app's thread may still hold a lane, so destroying the map would not be enough to close
    // its socket. Writes still waiting are discarded with the link and their `written` does not
    // run.
    for (auto& [path, channel] : link_->writes)
        if (channel.lane) channel.lane->CloseSocket();
    link_.reset();
}

// False while Connect is still pending, so Write and Subscribe fail until then. Disconnect and
// Unsubscribe compare the address only and also work on a pending link.
bool BluezClient::Linked(const std::string& address) const {
    return link_ && link_->connected && SameUuid(link_->address, address);
}

void BluezClient::Disconnect(const std::string& address, Done done) {
    // With nothing to disconnect, `done` runs before this returns.
    if (!link_ || !SameUuid(link_->address, address) || !bus_) {
        if (done) done();
        return;
    }
    // Copied, as CloseLink destroys the link that holds it.
    const std::string path = link_->path;
    // Closed at once: a drop the app asked for is reported through `done` only.
    CloseLink();
    Proxy(path)
        .callMethodAsync("Disconnect")
        .onInterface(BluezObjects::kDevice)
        .withTimeout(kCallTimeout)
        .uponReplyInvoke([done = std::move(done)](const sdbus::Error*) {
            // Runs on an error or a timeout as well, so the caller is not left waiting.
            if (done) done();
        });
}

// --------------------------------------------------------------------------- Notifications

void BluezClient::Subscribe(const std::string& address, const std::string& service,
                            const std::string& characteristic,
                            std::function<void(const Bytes&)> notify) {
    const auto path = Linked(address)
                          ? objects_.Characteristic(link_->path, service, characteristic)
                          : std::nullopt;
    if (!path) {
        onError_(kNotifyFailed);
        return;
    }
    // Set before StartNotify is sent, so a value that arrives ahead of the reply is delivered. A
    // second Subscribe takes the place of the first.
    link_->notifyPath = *path;
    link_->notify = std::move(notify);
    Proxy(*path)
        .callMethodAsync("StartNotify")
        .onInterface(BluezObjects::kCharacteristic)
        .withTimeout(kCallTimeout)
        .uponReplyInvoke([this](const sdbus::Error* error) {
            if (!error) return;
            Warn("notifications refused (" + error->getMessage() + ")");
            onError_(kNotifyFailed);
        });
}

void BluezClient::Unsubscribe(const std::string& address) {
    if (!link_ || !SameUuid(link_->address, address) || link_->notifyPath.empty()) return;
    const std::string path = std::exchange(link_->notifyPath, {});
    link_->notify = nullptr;
    Proxy(path)
        .callMethodAsync("StopNotify")
        .onInterface(BluezObjects::kCharacteristic)
        .withTimeout(kCallTimeout)
        .uponReplyInvoke([](const sdbus::Error*) {});
}

// --------------------------------------------------------------------------- Writes

std::shared_ptr<WriteLane> BluezClient::Write(const std::string& address,
                                              const std::string& service,
                                              const std::string& characteristic, Bytes data,
                                              bool withResponse, Done written) {
    const auto path = Linked(address)
                          ? objects_.Characteristic(link_->path, service, characteristic)
                          : std::nullopt;
    if (!path) {
        onError_(kWriteFailed);
        return nullptr;
    }
    const std::uint64_t id = link_->id;
    auto& lane = link_->writes[*path].lane;
    if (!lane) lane = std::make_shared<WriteLane>(kMostWritesInFlight);
    // A copy of the pointer, because callbacks run by Send may close the link and destroy the map
    // entry that `lane` refers to.
    std::shared_ptr<WriteLane> shared = lane;
    Send(*path, {std::move(data), withResponse, std::move(written)});
    // Null as well when a callback during Send closed or replaced the link; the lane is then of no
    // more use.
    return link_ && link_->id == id ? shared : nullptr;
}

bool BluezClient::CanAcquire(const std::string& path) const {
    const auto flags =
        objects_.Read<std::vector<std::string>>(path, BluezObjects::kCharacteristic, "Flags");
    // Only the presence of WriteAcquired counts, not its value: BlueZ shows the property where it
    // can hand out a write socket.
    const auto* properties = objects_.Find(path, BluezObjects::kCharacteristic);
    return flags && Contains(*flags, "write-without-response") && properties &&
           properties->count("WriteAcquired") > 0;
}

void BluezClient::Send(const std::string& path, PendingWrite write) {
    // Every write waits its turn, so the order holds across the switch to a socket.
    link_->writes[path].waiting.push_back(std::move(write));
    Flush(path);
}

void BluezClient::Flush(const std::string& path) {
    if (!link_) return;
    const std::uint64_t id = link_->id;
    // This may run callbacks that end the link, hence the second id check before the lane is
    // touched.
    FlushQueue(path);
    if (link_ && link_->id == id) UpdateLane(path);
}

void BluezClient::UpdateLane(const std::string& path) {
    using State = WriteChannel::State;
    WriteChannel& channel = link_->writes[path];
    if (!channel.lane) return;
    // Unknown and Acquiring are not settled: the way out may still change, so writes must keep
    // passing through the queue.
    const bool settled =
        channel.state == State::Acquired || (channel.state == State::Unavailable && bus_);
    // The lane is open only while nothing waits; otherwise a write made on the app's thread would
    // overtake those queued here.
    if (!settled || !channel.waiting.empty() || channel.blocked) {
        channel.lane->Close();
        return;
    }
    if (channel.state == State::Acquired || channel.lane->HasCall()) {
        channel.lane->Open();
        return;
    }
    // Looked up now, on the bus thread, because the call below may run on the app's thread, which
    // must not touch proxies_. The pointer stays good while the proxy remains in that map.
    sdbus::IProxy* proxy = &Proxy(path);
    sdbus::IConnection* bus = bus_;
    // Weak, because the lane keeps the call: a shared pointer inside it would make the lane own
    // itself and never be freed.
    std::weak_ptr<WriteLane> weak = channel.lane;
    channel.lane->SetCall(
        [this, bus, proxy, weak, id = link_->id, path](const Bytes& data, const Done& written) {
            const auto lane = weak.lock();
            if (!lane) return false;
            const auto before = bus->getEventLoopPollData();
            if (!CallWriteValue(*proxy, id, path, lane, data, false, written)) return false;
            // The loop may be waiting without a deadline, or without wanting to write, that this
            // call now needs.
            const auto after = bus->getEventLoopPollData();
            // A loop without a deadline holds the largest value, so a first call with a
            // five-second limit lowers it and wakes the loop. A second call soon after expires
            // later than the first and leaves the deadline as it is.
            if (after.timeout_usec < before.timeout_usec || after.events != before.events) wake_();
            return true;
        });
    channel.lane->Open();
}

void BluezClient::FlushQueue(const std::string& path) {
    using State = WriteChannel::State;
    while (link_) {
        // Fetched anew on each round, since callbacks run by Transmit may have changed the channel
        // or the link.
        WriteChannel& channel = link_->writes[path];
        if (channel.waiting.empty() || channel.state == State::Acquiring || channel.blocked) return;
        // A socket is asked for only when a write without response comes to the front; until then
        // acknowledged writes go out by WriteValue and leave the state Unknown.
        if (channel.state == State::Unknown && !channel.waiting.front().withResponse) {
            if (CanAcquire(path)) {
                Acquire(path);
                return;
            }
            channel.state = State::Unavailable;
        }
        // The bus refuses a connection too many calls awaiting replies (128 by default).
        if (channel.state != State::Acquired && channel.lane && channel.lane->Full()) return;
        const std::uint64_t id = link_->id;
        // Taken off the queue before sending: `written` may call Write, which flushes again and
        // would otherwise send this same entry twice.
        PendingWrite next = std::move(channel.waiting.front());
        channel.waiting.pop_front();
        if (!Transmit(path, next)) {
            WriteChannel& full = link_->writes[path];
            // Transmit returns false only before it has moved the write or run a callback, so the
            // entry is intact and the link still stands. Back at the front, it keeps its place.
            full.waiting.push_front(std::move(next));
            // Makes every Flush return early until the socket drains, so later writes cannot pass
            // this one.
            full.blocked = true;
            whenWritable_(full.lane->SocketFd(), [this, id, path] {
                if (!link_ || link_->id != id) return;
                link_->writes[path].blocked = false;
                Flush(path);
            });
            return;
        }
        if (!link_ || link_->id != id) return;
    }
}

void BluezClient::Acquire(const std::string& path) {
    using State = WriteChannel::State;
    // Holds back the whole queue until the reply, acknowledged writes included, so the order is
    // kept.
    link_->writes[path].state = State::Acquiring;
    Proxy(path)
        .callMethodAsync("AcquireWrite")
        .onInterface(BluezObjects::kCharacteristic)
        .withTimeout(kCallTimeout)
        .withArguments(Properties{})
        .uponReplyInvoke([this, id = link_->id, path](const sdbus::Error* error, sdbus::UnixFd fd,
                                                      std::uint16_t mtu) {
            // The descriptor needs no care on this path: UnixFd closes it when the handler ends.
            if (!link_ || link_->id != id) return;
            WriteChannel& c = link_->writes[path];
            // BlueZ refused, or gave no usable socket. The state stays Unavailable for this link,
            // and the waiting writes go out by WriteValue.
            if (error || !fd.isValid()) {
                c.state = State::Unavailable;
            } else {
                if (!c.lane) c.lane = std::make_shared<WriteLane>(kMostWritesInFlight);
                // release() hands the descriptor over; otherwise UnixFd would close it at the end
                // of this handler, under the lane.
                c.lane->SetSocket(fd.release(), mtu);
                c.state = State::Acquired;
            }
            Flush(path);
        });
}

bool BluezClient::Transmit(const std::string& path, PendingWrite& write) {
    WriteChannel& channel = link_->writes[path];
    // The socket carries only writes without response that fit into one packet. Acknowledged or
    // larger ones go by WriteValue even while it is open.
    if (channel.state != WriteChannel::State::Acquired || write.withResponse ||
        !channel.lane->Fits(write.data.size())) {
        WriteValue(path, std::move(write));
        return true;
    }
    const long sent = channel.lane->Send(write.data);
    if (sent == static_cast<long>(write.data.size())) {
        // Here `written` means that the socket took the packet, not that the device has confirmed
        // it.
        if (write.written) write.written();
        return true;
    }
    // Only a full socket returns false, which keeps the write queued. Other failures are reported
    // and return true, so that write is not sent again.
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    Warn(std::string("the write socket failed (") + std::strerror(errno) + ")");
    channel.lane->CloseSocket();
    // Acquired again for the next write; BlueZ hands out a new socket while the link is up.
    channel.state = WriteChannel::State::Unknown;
    onError_(kWriteFailed);
    return true;
}

void BluezClient::WriteValue(const std::string& path, PendingWrite write) {
    auto& lane = link_->writes[path].lane;
    if (!lane) lane = std::make_shared<WriteLane>(kMostWritesInFlight);
    // Counted before the call starts, because the reply handler counts it off again. If the call
    // cannot start, no reply comes and the count is taken back below.
    lane->BeginCall();
    if (CallWriteValue(Proxy(path), link_->id, path, lane, write.data, write.withResponse,
                       write.written))
        return;
    lane->EndCall();
    Warn("a write could not be sent");
    onError_(kWriteFailed);
}

// Takes the proxy, link id and lane as arguments because it may run on the app's thread, while
// link_ and proxies_ belong to the bus thread. Only the reply handler touches the link.
bool BluezClient::CallWriteValue(sdbus::IProxy& proxy, std::uint64_t linkId,
                                 const std::string& path, const std::shared_ptr<WriteLane>& lane,
                                 const Bytes& data, bool withResponse, const Done& written) {
    // BlueZ's names for the two kinds: "request" waits for the device's confirmation, "command"
    // does not.
    const Properties options{
        {"type", sdbus::Variant(std::string(withResponse ? "request" : "command"))}};
    try {
        proxy.callMethodAsync("WriteValue")
            .onInterface(BluezObjects::kCharacteristic)
            .withTimeout(kCallTimeout)
            .withArguments(data, options)
            .uponReplyInvoke([this, linkId, path, lane, written](const sdbus::Error* error) {
                // First, so that the Flush below finds room: with 32 calls out, this reply leaves
                // 31 and one waiting write can go. The handler holds the lane itself, so this
                // works after the link has closed.
                lane->EndCall();
                if (error) {
                    Warn("a write failed (" + error->getMessage() + ")");
                    onError_(kWriteFailed);
                } else if (written) {
                    written();
                }
                // The outcome was reported above even for a closed link, but a queue is flushed
                // only for the link that made the call.
                if (!link_ || link_->id != linkId) return;
                Flush(path);
            });
    } catch (const sdbus::Error&) {
        return false;
    }
    return true;
}

// --------------------------------------------------------------------------- The switch

void BluezClient::SetPowered(bool on) {
    // Needs no Start. Success is not reported from the reply: the app hears of it when the Powered
    // change arrives and UpdatePowered runs.
    WhenLoaded([this, on] {
        const auto adapter = objects_.Adapter(adapterName_);
        if (!adapter || !bus_) return;
        Proxy(*adapter)
            .callMethodAsync("Set")
            .onInterface(kProperties)
            .withTimeout(kCallTimeout)
            .withArguments(std::string(BluezObjects::kAdapter), std::string("Powered"),
                           sdbus::Variant(on))
            .uponReplyInvoke([](const sdbus::Error* error) {
                if (error) Warn("the adapter could not be switched (" + error->getMessage() + ")");
            });
    });
}

// Needs a bus, so callers check bus_ or rely on state that exists only with one. Proxies are kept
// and reused, because a pending call's reply handler is lost with its proxy and open lanes point
// to theirs.
sdbus::IProxy& BluezClient::Proxy(const std::string& path) {
    auto& proxy = proxies_[path];
    if (!proxy) proxy = sdbus::createProxy(*bus_, kBluez, path);
    return *proxy;
}

}  // namespace backends
