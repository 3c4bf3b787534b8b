// The adapter, the devices in range and their connections, and the clock that drives them.
#include "tools/fake-bluez/FakeBluez.h"

#include <algorithm>
#include <map>
#include <utility>

#include "tools/fake-bluez/FakeBluezObjects.h"

namespace fakebluez {

namespace {

constexpr const char* kNotReady = "org.bluez.Error.NotReady";
// A device that does not answer is given up after this long, as a phone does.
constexpr auto kConnectTimeout = std::chrono::seconds(5);
// The wait from StartDiscovery to the first ScanRound; after that each round sets the next one
// kReportInterval later.
constexpr auto kFirstReport = std::chrono::milliseconds(40);
constexpr auto kReportInterval = std::chrono::seconds(1);
// What BlueZ answers a connect that an unplugged adapter or a local disconnect ended.
constexpr const char* kAbortedByLocal = "le-connection-abort-by-local";

// "/org/bluez/hci0" and "AA:01" give "/org/bluez/hci0/dev_AA_01". A D-Bus object path may not
// contain colons, hence the underscores.
std::string DevicePath(const std::string& adapterPath, const std::string& address) {
    std::string path = adapterPath + "/dev_" + address;
    std::replace(path.begin(), path.end(), ':', '_');
    return path;
}

}  // namespace

// adapterPath_ has to be initialised before adapterName_, which moves the argument away. The order
// of the declarations in the class decides this, not the order written here.
FakeBluez::FakeBluez(sdbus::IConnection& connection, std::string adapterName,
                     std::shared_ptr<sim::VirtualWorld> world)
    : connection_(connection),
      adapterPath_("/org/bluez/" + adapterName),
      adapterName_(std::move(adapterName)),
      world_(std::move(world)) {
    root_ = sdbus::createObject(connection_, "/");
    // The object manager at "/" is what clients learn of adapters and devices from, so it has to
    // stand before ExportAdapter announces the first one.
    root_->addObjectManager();
    root_->finishRegistration();
    ExportAdapter();
}

// Devices that are still connected have not been through Disconnect and its RemoveGatt, so their
// characteristics get their CloseSocket here.
FakeBluez::~FakeBluez() {
    for (auto& device : devices_)
        for (auto& service : device->services)
            for (auto& c : service->characteristics)
                CloseSocket(*c);
}

// --------------------------------------------------------------------------- The adapter

void FakeBluez::ExportAdapter() {
    // The state is taken from the radio, not from before a removal, so a restored adapter shows
    // the radio as it is now and is never discovering.
    powered_ = world_->radio().isOn();
    discovering_ = false;
    nextRound_.reset();
    adapter_ = sdbus::createObject(connection_, adapterPath_);
    auto& a = *adapter_;
    a.registerMethod("SetDiscoveryFilter")
        .onInterface(kAdapterInterface)
        .implementedAs([this](const Properties&) {
            // The filter itself is ignored; ScanRound reports whatever is advertising.
            if (!powered_) throw sdbus::Error(kNotReady, "Resource Not Ready");
        });
    a.registerMethod("StartDiscovery").onInterface(kAdapterInterface).implementedAs([this] {
        if (!powered_) throw sdbus::Error(kNotReady, "Resource Not Ready");
        if (discovering_)
            throw sdbus::Error("org.bluez.Error.InProgress", "Operation already in progress");
        // Runs before the first round, so a device that went away and comes back later is
        // announced as new.
        ForgetStaleDevices();
        discovering_ = true;
        nextRound_ = Clock::now() + kFirstReport;
        adapter_->emitPropertiesChangedSignal(kAdapterInterface, {"Discovering"});
    });
    a.registerMethod("StopDiscovery").onInterface(kAdapterInterface).implementedAs([this] {
        if (!discovering_) throw sdbus::Error(kFailed, "No discovery started");
        discovering_ = false;
        nextRound_.reset();
        adapter_->emitPropertiesChangedSignal(kAdapterInterface, {"Discovering"});
    });
    a.registerMethod("RemoveDevice")
        .onInterface(kAdapterInterface)
        .implementedAs([](const sdbus::ObjectPath&) {});
    a.registerProperty("Address").onInterface(kAdapterInterface).withGetter([] {
        return std::string("00:1A:7D:DA:71:13");
    });
    a.registerProperty("Name").onInterface(kAdapterInterface).withGetter([this] {
        return adapterName_;
    });
    a.registerProperty("Alias").onInterface(kAdapterInterface).withGetter([this] {
        return adapterName_;
    });
    a.registerProperty("Powered")
        .onInterface(kAdapterInterface)
        .withGetter([this] { return powered_; })
        .withSetter([this](const bool& on) { SetRadio(on); });
    a.registerProperty("Discovering").onInterface(kAdapterInterface).withGetter([this] {
        return discovering_;
    });
    a.finishRegistration();
    adapter_->emitInterfacesAddedSignal();
}

void FakeBluez::SetRadio(bool on) {
    if (on)
        world_->control().RadioOn();
    else
        world_->control().RadioOff();
    // powered_ isn't set here: SyncPowered takes it from the radio and sends the signals, the same
    // way as for a change made elsewhere in the world.
    SyncPowered();
}

// Called after each SetRadio and on each Tick. Comparing with powered_ makes one signal out of
// each change, however often this runs.
void FakeBluez::SyncPowered() {
    if (!adapter_) return;
    const bool on = world_->radio().isOn();
    if (on == powered_) return;
    if (!on) {
        PowerDown();
        return;
    }
    powered_ = true;
    adapter_->emitPropertiesChangedSignal(kAdapterInterface, {"Powered"});
}

// Clients can see links end before or after Powered turns false, and radioOffOrder_ picks which.
// Discovery ends before Powered changes in both cases. Each flag is set before its signal, because
// the signal carries what the getter returns at that moment.
void FakeBluez::PowerDown() {
    if (radioOffOrder_ == RadioOffOrder::LinksFirst) DropLinks();
    if (discovering_) {
        discovering_ = false;
        nextRound_.reset();
        adapter_->emitPropertiesChangedSignal(kAdapterInterface, {"Discovering"});
    }
    powered_ = false;
    adapter_->emitPropertiesChangedSignal(kAdapterInterface, {"Powered"});
    if (radioOffOrder_ == RadioOffOrder::PoweredFirst) DropLinks();
}

void FakeBluez::DropLinks() {
    for (auto& device : devices_)
        if (device->connected) Disconnect(*device);
    // The list is emptied first, then each waiting caller gets its one answer. A second call finds
    // neither links nor waiting connects and does nothing.
    for (PendingConnect& pending : std::exchange(pendingConnects_, {}))
        pending.result.returnError(sdbus::Error(kFailed, kAbortedByLocal));
}

void FakeBluez::RemoveAdapter() {
    if (!adapter_) return;
    if (powered_) PowerDown();
    // PowerDown has already done this if the adapter was on; an adapter that was off skips it, so
    // the call is repeated here.
    DropLinks();
    // Devices are announced as gone before the adapter they belong to, and before clear() destroys
    // the objects that send the signal.
    for (auto& device : devices_)
        device->object->emitInterfacesRemovedSignal();
    devices_.clear();
    adapter_->emitInterfacesRemovedSignal();
    // An empty adapter_ is the mark of a removed adapter: SyncPowered and a second RemoveAdapter
    // then do nothing, and RestoreAdapter exports a new one.
    adapter_.reset();
    powered_ = false;
    discovering_ = false;
    nextRound_.reset();
}

void FakeBluez::RestoreAdapter() {
    if (!adapter_) ExportAdapter();
}

// Announces each advertising device the first time and only refreshes it afterwards. Devices that
// stopped advertising stay in devices_ until ForgetStaleDevices runs at the next StartDiscovery.
void FakeBluez::ScanRound(Clock::time_point now) {
    // A copy: exporting may reach back into the radio.
    const std::vector<sim::Peripheral> inRange = world_->radio().devices();
    for (const sim::Peripheral& p : inRange) {
        if (!world_->IsAdvertising(p)) continue;
        auto known = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) {
            return d->peripheral.address == p.address;
        });
        if (known == devices_.end()) {
            auto device = std::make_unique<Device>();
            device->peripheral = p;
            device->path = DevicePath(adapterPath_, p.address);
            devices_.push_back(std::move(device));
            Export(*devices_.back());
        } else {
            // Each advertisement seen again refreshes the signal strength.
            (*known)->object->emitPropertiesChangedSignal(kDeviceInterface, {"RSSI"});
        }
    }
    // The name comes back with a scan round, not at the exact moment: if the time runs out 0.3 s
    // after a round, clients hear of it about 0.7 s later. The reset must come before the signal,
    // as the getters hide the name while the value is set.
    if (toyNameHiddenUntil_ && now >= *toyNameHiddenUntil_) {
        toyNameHiddenUntil_.reset();
        if (Device* toy = Toy())
            toy->object->emitPropertiesChangedSignal(kDeviceInterface, {"Name", "Alias"});
    }
    nextRound_ = now + kReportInterval;
}

void FakeBluez::ForgetStaleDevices() {
    // Devices seen in an earlier scan that are neither connected nor in range any more are
    // forgotten when a new scan starts.
    for (auto it = devices_.begin(); it != devices_.end();) {
        Device& d = **it;
        const sim::Peripheral* now = world_->radio().Find(d.peripheral.address);
        // A device the radio no longer knows at all counts as out of range. A connected one stays
        // even when it doesn't advertise.
        if (!d.connected && (!now || !world_->IsAdvertising(*now))) {
            d.object->emitInterfacesRemovedSignal();
            it = devices_.erase(it);
        } else {
            ++it;
        }
    }
}

void FakeBluez::Export(Device& device) {
    // The handlers below keep this pointer. It stays good because devices_ owns each Device
    // through a pointer, so the Device itself does not move when others are added or erased, and
    // the object holding the handlers belongs to it.
    Device* d = &device;
    device.object = sdbus::createObject(connection_, device.path);
    auto& o = *device.object;
    o.registerMethod("Connect")
        .onInterface(kDeviceInterface)
        .implementedAs([this, d](sdbus::Result<>&& result) { Connect(*d, std::move(result)); });
    o.registerMethod("Disconnect").onInterface(kDeviceInterface).implementedAs([this, d] {
        const auto pending =
            std::find_if(pendingConnects_.begin(), pendingConnects_.end(),
                         [&](const PendingConnect& p) { return p.path == d->path; });
        if (pending != pendingConnects_.end()) {
            // A connect under way is called off.
            PendingConnect cancelled = std::move(*pending);
            // The entry is moved out first, since erasing it would destroy the result that still
            // has to be answered. The Disconnect call itself then succeeds, though the device was
            // never connected.
            pendingConnects_.erase(pending);
            cancelled.result.returnError(sdbus::Error(kFailed, kAbortedByLocal));
            return;
        }
        if (!d->connected) throw sdbus::Error("org.bluez.Error.NotConnected", "Not Connected");
        Disconnect(*d);
    });
    o.registerProperty("Address").onInterface(kDeviceInterface).withGetter([d] {
        return d->peripheral.address;
    });
    o.registerProperty("AddressType").onInterface(kDeviceInterface).withGetter([] {
        return std::string("random");
    });
    o.registerProperty("Name").onInterface(kDeviceInterface).withGetter([this, d] {
        const bool hidden = d->peripheral.isToy && toyNameHiddenUntil_.has_value();
        // A hidden name is an empty string; the property itself stays present.
        return hidden ? std::string() : d->peripheral.name;
    });
    o.registerProperty("Alias").onInterface(kDeviceInterface).withGetter([this, d] {
        const bool hidden = d->peripheral.isToy && toyNameHiddenUntil_.has_value();
        if (!hidden && !d->peripheral.name.empty()) return d->peripheral.name;
        // As in BlueZ, a device without a name goes by its address with dashes: "AA:01" becomes
        // "AA-01". A hidden name leads here too.
        std::string alias = d->peripheral.address;
        std::replace(alias.begin(), alias.end(), ':', '-');
        return alias;
    });
    o.registerProperty("RSSI").onInterface(kDeviceInterface).withGetter([this, d] {
        // The signal as the air has it now, which the control may change.
        const sim::Peripheral* now = world_->radio().Find(d->peripheral.address);
        // When the radio no longer has the device, the strength it had when first seen is given.
        return static_cast<std::int16_t>(now ? now->rssi : d->peripheral.rssi);
    });
    o.registerProperty("UUIDs").onInterface(kDeviceInterface).withGetter([d] {
        return d->peripheral.advertisedServices;
    });
    o.registerProperty("Adapter").onInterface(kDeviceInterface).withGetter([this] {
        return sdbus::ObjectPath(adapterPath_);
    });
    o.registerProperty("Paired").onInterface(kDeviceInterface).withGetter([] { return false; });
    o.registerProperty("Connected").onInterface(kDeviceInterface).withGetter([d] {
        return d->connected;
    });
    o.registerProperty("ServicesResolved").onInterface(kDeviceInterface).withGetter([d] {
        return d->resolved;
    });
    o.finishRegistration();
    o.emitInterfacesAddedSignal();
}

// --------------------------------------------------------------------------- Connections

void FakeBluez::Connect(Device& device, sdbus::Result<>&& result) {
    if (!powered_) {
        result.returnError(sdbus::Error(kNotReady, "Resource Not Ready"));
        return;
    }
    if (device.connected) {
        result.returnError(sdbus::Error("org.bluez.Error.AlreadyConnected", "Already Connected"));
        return;
    }
    const bool underWay =
        std::any_of(pendingConnects_.begin(), pendingConnects_.end(),
                    [&](const PendingConnect& p) { return p.path == device.path; });
    if (underWay) {
        result.returnError(sdbus::Error("org.bluez.Error.InProgress", "In Progress"));
        return;
    }
    const sim::Peripheral* p = world_->radio().Find(device.peripheral.address);
    bool reachable = p && world_->IsAdvertising(*p);
    // The toy may refuse the link although it advertises, and then counts as not answering. The
    // link has to be up before CompleteConnect, which reads its id.
    if (reachable && device.peripheral.isToy) reachable = world_->ConnectToy();
    if (!reachable) {
        // The path is stored rather than a pointer to the device, since ForgetStaleDevices may
        // erase the device while the caller waits.
        pendingConnects_.push_back(
            {Clock::now() + kConnectTimeout, device.path, std::move(result)});
        return;
    }
    CompleteConnect(device);
    result.returnResults();
}

void FakeBluez::CompleteConnect(Device& device) {
    device.connected = true;
    // The id tells this link from a later one, so that Tick and Disconnect don't take a new link
    // of the toy for this device's.
    device.toyLink = device.peripheral.isToy ? world_->toyLinkId() : 0;
    device.connectedAt = Clock::now();
    device.object->emitPropertiesChangedSignal(kDeviceInterface, {"Connected"});
    // Connect is answered once the link is up; the services resolve afterwards, on a Tick.
}

bool FakeBluez::ServicesDue(const Device& device, Clock::time_point now) const {
    // A negative resolveDelay_ means the services never resolve; 0 resolves them on the next Tick,
    // and 0.25 on the first Tick at least 250 ms after the connect.
    if (!device.connected || device.resolved || resolveDelay_ < 0.0) return false;
    return now - device.connectedAt >= std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(resolveDelay_));
}

void FakeBluez::ResolveServices(Device& device) {
    // The services must be exported before ServicesResolved is announced, because clients look
    // them up as soon as they see it.
    ExportGatt(device);
    device.resolved = true;
    device.object->emitPropertiesChangedSignal(kDeviceInterface, {"ServicesResolved"});
}

void FakeBluez::Disconnect(Device& device) {
    // The toy's link is ended only if it is still this device's own. With toyLink 3 and the world
    // already on link 4, link 4 is left alone.
    if (device.peripheral.isToy && world_->toyLinkUp() && world_->toyLinkId() == device.toyLink)
        world_->DisconnectToy();
    // Calls still waiting on this device are answered with an error before RemoveGatt takes the
    // characteristics away; otherwise their callers would get no answer from here.
    for (auto it = pendingNotifies_.begin(); it != pendingNotifies_.end();) {
        if (it->devicePath == device.path) {
            it->result.returnError(sdbus::Error(kFailed, kNotConnected));
            it = pendingNotifies_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pendingWrites_.begin(); it != pendingWrites_.end();) {
        if (it->devicePath == device.path) {
            it->result.returnError(sdbus::Error(kFailed, kNotConnected));
            it = pendingWrites_.erase(it);
        } else {
            ++it;
        }
    }
    RemoveGatt(device);
    // Both flags change before the one signal that reports them, so clients see the two values
    // together.
    device.resolved = false;
    device.connected = false;
    device.object->emitPropertiesChangedSignal(kDeviceInterface, {"ServicesResolved", "Connected"});
}

// --------------------------------------------------------------------------- Test devices

std::string FakeBluez::AddTestDevice(const std::string& kind) {
    static const std::map<std::string, sim::TestDevice> kinds{
        {"lower_case_name", sim::TestDevice::LowerCaseName},
        {"name_with_suffix", sim::TestDevice::NameWithSuffix},
        {"without_write", sim::TestDevice::WithoutWriteCharacteristic},
        {"other_service", sim::TestDevice::CharacteristicsUnderOtherService},
        {"second_toy", sim::TestDevice::SecondToy},
    };
    const auto found = kinds.find(kind);
    // An unknown kind goes back to the caller as a D-Bus error and adds nothing. A known one is
    // only put on the air here; clients see it once a ScanRound finds it advertising.
    if (found == kinds.end())
        throw sdbus::Error("org.kelvan.Error.UnknownDevice", "unknown test device " + kind);
    return world_->radio().AddTestDevice(found->second);
}

void FakeBluez::HideToyNameFor(double seconds) {
    // Set before the signal, so the getters already answer with the hidden name. If no toy has
    // been seen yet there is nothing to announce, and it is exported with its name hidden later
    // on.
    toyNameHiddenUntil_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    if (Device* toy = Toy())
        toy->object->emitPropertiesChangedSignal(kDeviceInterface, {"Name", "Alias"});
}

// --------------------------------------------------------------------------- The clock

void FakeBluez::Tick(Clock::time_point now) {
    if (lastTick_) {
        const double elapsed = std::chrono::duration<double>(now - *lastTick_).count();
        if (elapsed > 0.0) world_->Step(elapsed);
    }
    lastTick_ = now;
    SyncPowered();

    for (auto& device : devices_) {
        Device& d = *device;
        // The toy's link counts as lost when it is down, and also when it was replaced between two
        // Ticks: the world then reports a link, but with another id.
        const bool toyDropped = d.peripheral.isToy && d.connected &&
                                (!world_->toyLinkUp() || world_->toyLinkId() != d.toyLink);
        if (toyDropped) Disconnect(d);
        // After the Disconnect above this is false, because connected has been cleared.
        if (ServicesDue(d, now)) ResolveServices(d);
    }
    ForwardToyNotifications();
    AnswerWriteRequests(now);

    // These callers have waited the full kConnectTimeout, so the attempt ends with an error.
    for (auto it = pendingConnects_.begin(); it != pendingConnects_.end();) {
        if (now < it->due) {
            ++it;
            continue;
        }
        it->result.returnError(sdbus::Error(kFailed, kAbortedByLocal));
        it = pendingConnects_.erase(it);
    }
    for (auto it = pendingNotifies_.begin(); it != pendingNotifies_.end();) {
        if (now < it->due) {
            ++it;
            continue;
        }
        // Taken out of the list before StartNotify runs, so the entry is gone by the time it is
        // answered.
        PendingNotify pending = std::move(*it);
        it = pendingNotifies_.erase(it);
        Device* owner = nullptr;
        // Looked up again by its path, as the characteristic may have gone while the call waited;
        // the caller then gets an error.
        Characteristic* c = FindCharacteristic(pending.characteristicPath, owner);
        if (!c) {
            pending.result.returnError(sdbus::Error(kFailed, kNotConnected));
            continue;
        }
        StartNotify(*owner, *c);
        pending.result.returnResults();
    }
    // ScanRound sets the next round from now, so rounds missed by a late Tick aren't made up:
    // after a gap of 3.5 s there is one round, and the next comes a second later.
    if (discovering_ && nextRound_ && now >= *nextRound_) ScanRound(now);
}

// Gives the first device in devices_ marked as a toy, or null as long as none has been exported,
// so callers have to check.
FakeBluez::Device* FakeBluez::Toy() {
    for (auto& device : devices_)
        if (device->peripheral.isToy) return device.get();
    return nullptr;
}

}  // namespace fakebluez
