#include "tools/fake-bluez/FakeBluez.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <utility>

#include "protocol/BLEConstants.h"

namespace fakebluez {

namespace {

constexpr const char* kAdapter = "org.bluez.Adapter1";
constexpr const char* kDevice = "org.bluez.Device1";
constexpr const char* kService = "org.bluez.GattService1";
constexpr const char* kCharacteristic = "org.bluez.GattCharacteristic1";
constexpr const char* kFailed = "org.bluez.Error.Failed";
// A device that does not answer is given up after this long, as a phone does.
constexpr auto kConnectTimeout = std::chrono::seconds(5);
constexpr auto kFirstReport = std::chrono::milliseconds(40);
constexpr auto kReportInterval = std::chrono::seconds(1);
constexpr std::uint16_t kMtu = 185;

using Properties = std::map<std::string, sdbus::Variant>;

std::string DevicePath(const std::string& adapterPath, const std::string& address) {
    std::string path = adapterPath + "/dev_" + address;
    std::replace(path.begin(), path.end(), ':', '_');
    return path;
}

std::string Handle(const char* kind, int handle) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%04x", kind, handle);
    return text;
}

std::int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct FakeBluez::Characteristic {
    std::string uuid;
    std::string path;
    std::vector<std::string> flags;
    std::unique_ptr<sdbus::IObject> object;
    bool notifying = false;
    std::vector<std::uint8_t> value;
    int acquiredFd = -1;
};

struct FakeBluez::Service {
    std::string uuid;
    std::string path;
    std::unique_ptr<sdbus::IObject> object;
    std::vector<std::unique_ptr<Characteristic>> characteristics;
};

struct FakeBluez::Device {
    sim::Peripheral peripheral;
    std::string path;
    std::unique_ptr<sdbus::IObject> object;
    bool connected = false;
    bool resolved = false;
    std::uint64_t toyLink = 0;
    std::vector<std::unique_ptr<Service>> services;
};

struct FakeBluez::PendingConnect {
    Clock::time_point due;
    std::string path;
    sdbus::Result<> result;
};

struct FakeBluez::PendingNotify {
    Clock::time_point due;
    std::string devicePath;
    std::string characteristicPath;
    sdbus::Result<> result;
};

FakeBluez::FakeBluez(sdbus::IConnection& connection, std::string adapterName,
                     std::shared_ptr<sim::VirtualWorld> world)
    : connection_(connection),
      adapterPath_("/org/bluez/" + adapterName),
      adapterName_(std::move(adapterName)),
      world_(std::move(world)) {
    powered_ = world_->radio().isOn();
    root_ = sdbus::createObject(connection_, "/");
    root_->addObjectManager();
    root_->finishRegistration();

    adapter_ = sdbus::createObject(connection_, adapterPath_);
    auto& a = *adapter_;
    a.registerMethod("SetDiscoveryFilter")
        .onInterface(kAdapter)
        .implementedAs([this](const Properties&) {
            if (!powered_) throw sdbus::Error("org.bluez.Error.NotReady", "Resource Not Ready");
        });
    a.registerMethod("StartDiscovery").onInterface(kAdapter).implementedAs([this] {
        if (!powered_) throw sdbus::Error("org.bluez.Error.NotReady", "Resource Not Ready");
        if (discovering_)
            throw sdbus::Error("org.bluez.Error.InProgress", "Operation already in progress");
        ForgetStaleDevices();
        discovering_ = true;
        nextRound_ = Clock::now() + kFirstReport;
        adapter_->emitPropertiesChangedSignal(kAdapter, {"Discovering"});
    });
    a.registerMethod("StopDiscovery").onInterface(kAdapter).implementedAs([this] {
        if (!discovering_) throw sdbus::Error(kFailed, "No discovery started");
        discovering_ = false;
        nextRound_.reset();
        adapter_->emitPropertiesChangedSignal(kAdapter, {"Discovering"});
    });
    a.registerMethod("RemoveDevice")
        .onInterface(kAdapter)
        .implementedAs([](const sdbus::ObjectPath&) {});
    a.registerProperty("Address").onInterface(kAdapter).withGetter(
        [] { return std::string("00:1A:7D:DA:71:13"); });
    a.registerProperty("Name").onInterface(kAdapter).withGetter([this] { return adapterName_; });
    a.registerProperty("Alias").onInterface(kAdapter).withGetter([this] { return adapterName_; });
    a.registerProperty("Powered")
        .onInterface(kAdapter)
        .withGetter([this] { return powered_; })
        .withSetter([this](const bool& on) { SetRadio(on); });
    a.registerProperty("Discovering").onInterface(kAdapter).withGetter([this] {
        return discovering_;
    });
    a.finishRegistration();
    adapter_->emitInterfacesAddedSignal();
}

FakeBluez::~FakeBluez() {
    for (auto& device : devices_)
        for (auto& service : device->services)
            for (auto& c : service->characteristics)
                CloseSocket(*c);
}

// --------------------------------------------------------------------------- The adapter

void FakeBluez::SetRadio(bool on) {
    if (on)
        world_->control().RadioOn();
    else
        world_->control().RadioOff();
    SyncPowered();
}

void FakeBluez::SyncPowered() {
    const bool on = world_->radio().isOn();
    if (on == powered_) return;
    if (!on) {
        for (auto& device : devices_)
            if (device->connected) Disconnect(*device);
        if (discovering_) {
            discovering_ = false;
            nextRound_.reset();
            adapter_->emitPropertiesChangedSignal(kAdapter, {"Discovering"});
        }
    }
    powered_ = on;
    adapter_->emitPropertiesChangedSignal(kAdapter, {"Powered"});
}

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
            (*known)->object->emitPropertiesChangedSignal(kDevice, {"RSSI"});
        }
    }
    if (toyNameHiddenUntil_ && now >= *toyNameHiddenUntil_) {
        toyNameHiddenUntil_.reset();
        if (Device* toy = Toy())
            toy->object->emitPropertiesChangedSignal(kDevice, {"Name", "Alias"});
    }
    nextRound_ = now + kReportInterval;
}

void FakeBluez::ForgetStaleDevices() {
    // Devices seen in an earlier scan that are neither connected nor in range any more are
    // forgotten when a new scan starts.
    for (auto it = devices_.begin(); it != devices_.end();) {
        Device& d = **it;
        const sim::Peripheral* now = world_->radio().Find(d.peripheral.address);
        if (!d.connected && (!now || !world_->IsAdvertising(*now))) {
            d.object->emitInterfacesRemovedSignal();
            it = devices_.erase(it);
        } else {
            ++it;
        }
    }
}

void FakeBluez::Export(Device& device) {
    Device* d = &device;
    device.object = sdbus::createObject(connection_, device.path);
    auto& o = *device.object;
    o.registerMethod("Connect").onInterface(kDevice).implementedAs(
        [this, d](sdbus::Result<>&& result) { Connect(*d, std::move(result)); });
    o.registerMethod("Disconnect").onInterface(kDevice).implementedAs([this, d] {
        if (d->connected) Disconnect(*d);
    });
    o.registerProperty("Address").onInterface(kDevice).withGetter(
        [d] { return d->peripheral.address; });
    o.registerProperty("AddressType").onInterface(kDevice).withGetter([] {
        return std::string("random");
    });
    o.registerProperty("Name").onInterface(kDevice).withGetter([this, d] {
        const bool hidden = d->peripheral.isToy && toyNameHiddenUntil_.has_value();
        return hidden ? std::string() : d->peripheral.name;
    });
    o.registerProperty("Alias").onInterface(kDevice).withGetter([this, d] {
        const bool hidden = d->peripheral.isToy && toyNameHiddenUntil_.has_value();
        if (!hidden && !d->peripheral.name.empty()) return d->peripheral.name;
        std::string alias = d->peripheral.address;
        std::replace(alias.begin(), alias.end(), ':', '-');
        return alias;
    });
    o.registerProperty("RSSI").onInterface(kDevice).withGetter(
        [d] { return static_cast<std::int16_t>(d->peripheral.rssi); });
    o.registerProperty("UUIDs").onInterface(kDevice).withGetter(
        [d] { return d->peripheral.advertisedServices; });
    o.registerProperty("Adapter").onInterface(kDevice).withGetter(
        [this] { return sdbus::ObjectPath(adapterPath_); });
    o.registerProperty("Paired").onInterface(kDevice).withGetter([] { return false; });
    o.registerProperty("Connected").onInterface(kDevice).withGetter([d] { return d->connected; });
    o.registerProperty("ServicesResolved").onInterface(kDevice).withGetter([d] {
        return d->resolved;
    });
    o.finishRegistration();
    o.emitInterfacesAddedSignal();
}

// --------------------------------------------------------------------------- Connections

void FakeBluez::Connect(Device& device, sdbus::Result<>&& result) {
    if (!powered_) {
        result.returnError(sdbus::Error("org.bluez.Error.NotReady", "Resource Not Ready"));
        return;
    }
    if (device.connected) {
        result.returnResults();
        return;
    }
    const sim::Peripheral* p = world_->radio().Find(device.peripheral.address);
    bool reachable = p && world_->IsAdvertising(*p);
    if (reachable && device.peripheral.isToy) reachable = world_->ConnectToy();
    if (!reachable) {
        pendingConnects_.push_back(
            {Clock::now() + kConnectTimeout, device.path, std::move(result)});
        return;
    }
    CompleteConnect(device);
    result.returnResults();
}

void FakeBluez::CompleteConnect(Device& device) {
    device.connected = true;
    device.toyLink = device.peripheral.isToy ? world_->toyLinkId() : 0;
    device.object->emitPropertiesChangedSignal(kDevice, {"Connected"});
    ExportGatt(device);
    device.resolved = true;
    device.object->emitPropertiesChangedSignal(kDevice, {"ServicesResolved"});
}

void FakeBluez::Disconnect(Device& device) {
    if (device.peripheral.isToy && world_->toyLinkUp() && world_->toyLinkId() == device.toyLink)
        world_->DisconnectToy();
    for (auto it = pendingNotifies_.begin(); it != pendingNotifies_.end();) {
        if (it->devicePath == device.path) {
            it->result.returnError(sdbus::Error(kFailed, "Not connected"));
            it = pendingNotifies_.erase(it);
        } else {
            ++it;
        }
    }
    RemoveGatt(device);
    device.resolved = false;
    device.connected = false;
    device.object->emitPropertiesChangedSignal(kDevice, {"ServicesResolved", "Connected"});
}

void FakeBluez::ExportGatt(Device& device) {
    Device* d = &device;
    for (const sim::GattService& gatt : device.peripheral.services) {
        auto service = std::make_unique<Service>();
        service->uuid = gatt.uuid;
        service->path = device.path + "/" + Handle("service", nextHandle_++);
        service->object = sdbus::createObject(connection_, service->path);
        Service* s = service.get();
        service->object->registerProperty("UUID").onInterface(kService).withGetter(
            [s] { return s->uuid; });
        service->object->registerProperty("Device").onInterface(kService).withGetter(
            [d] { return sdbus::ObjectPath(d->path); });
        service->object->registerProperty("Primary").onInterface(kService).withGetter(
            [] { return true; });
        service->object->finishRegistration();
        service->object->emitInterfacesAddedSignal();

        for (const std::string& uuid : gatt.characteristics) {
            auto characteristic = std::make_unique<Characteristic>();
            Characteristic* c = characteristic.get();
            c->uuid = uuid;
            c->path = service->path + "/" + Handle("char", nextHandle_++);
            if (uuid == kelvan::BLEConstants::SUBSCRIBE_CHARACTERISTIC)
                c->flags = {"notify"};
            else if (uuid == kelvan::BLEConstants::WRITE_CHARACTERISTIC)
                c->flags = {"write-without-response", "write"};
            else
                c->flags = {"read"};
            c->object = sdbus::createObject(connection_, c->path);
            auto& o = *c->object;
            o.registerProperty("UUID").onInterface(kCharacteristic).withGetter([c] {
                return c->uuid;
            });
            o.registerProperty("Service").onInterface(kCharacteristic).withGetter([s] {
                return sdbus::ObjectPath(s->path);
            });
            o.registerProperty("Flags").onInterface(kCharacteristic).withGetter([c] {
                return c->flags;
            });
            o.registerProperty("Notifying").onInterface(kCharacteristic).withGetter([c] {
                return c->notifying;
            });
            o.registerProperty("Value").onInterface(kCharacteristic).withGetter([c] {
                return c->value;
            });
            o.registerProperty("WriteAcquired").onInterface(kCharacteristic).withGetter([c] {
                return c->acquiredFd >= 0;
            });
            o.registerMethod("ReadValue")
                .onInterface(kCharacteristic)
                .implementedAs([c](const Properties&) { return c->value; });
            o.registerMethod("WriteValue")
                .onInterface(kCharacteristic)
                .implementedAs(
                    [this, d](const std::vector<std::uint8_t>& value, const Properties&) {
                        if (!d->connected) throw sdbus::Error(kFailed, "Not connected");
                        if (failWrites_ || world_->faults().WriteFails())
                            throw sdbus::Error(kFailed, "Operation failed");
                        Receive(*d, value, false);
                    });
            o.registerMethod("AcquireWrite")
                .onInterface(kCharacteristic)
                .implementedAs([this, d, c](const Properties&) {
                    if (!offerAcquire_)
                        throw sdbus::Error("org.bluez.Error.NotSupported", "Not supported");
                    if (!d->connected) throw sdbus::Error(kFailed, "Not connected");
                    if (failWrites_) throw sdbus::Error(kFailed, "Operation failed");
                    if (c->acquiredFd >= 0)
                        throw sdbus::Error("org.bluez.Error.NotPermitted", "Write acquired");
                    int fds[2];
                    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0,
                                     fds) != 0)
                        throw sdbus::Error(kFailed, "socketpair failed");
                    c->acquiredFd = fds[0];
                    c->object->emitPropertiesChangedSignal(kCharacteristic, {"WriteAcquired"});
                    return std::make_tuple(sdbus::UnixFd(fds[1], sdbus::adopt_fd), kMtu);
                });
            o.registerMethod("StartNotify")
                .onInterface(kCharacteristic)
                .implementedAs([this, d, c](sdbus::Result<>&& result) {
                    if (!d->connected) {
                        result.returnError(sdbus::Error(kFailed, "Not connected"));
                    } else if (notifyDelay_ > 0.0) {
                        const auto wait = std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(notifyDelay_));
                        pendingNotifies_.push_back(
                            {Clock::now() + wait, d->path, c->path, std::move(result)});
                    } else {
                        StartNotify(*d, *c);
                        result.returnResults();
                    }
                });
            o.registerMethod("StopNotify").onInterface(kCharacteristic).implementedAs([this, d, c] {
                if (!c->notifying) return;
                c->notifying = false;
                if (d->peripheral.isToy) world_->SetToyNotifications(false);
                c->object->emitPropertiesChangedSignal(kCharacteristic, {"Notifying"});
            });
            o.finishRegistration();
            o.emitInterfacesAddedSignal();
            service->characteristics.push_back(std::move(characteristic));
        }
        device.services.push_back(std::move(service));
    }
}

void FakeBluez::RemoveGatt(Device& device) {
    if (device.peripheral.isToy) world_->SetToyNotifications(false);
    // Characteristics go before their service, as BlueZ removes them.
    for (auto& service : device.services) {
        for (auto& c : service->characteristics) {
            CloseSocket(*c);
            c->object->emitInterfacesRemovedSignal();
        }
        service->object->emitInterfacesRemovedSignal();
    }
    device.services.clear();
}

void FakeBluez::StartNotify(Device& device, Characteristic& c) {
    if (c.notifying) return;
    c.notifying = true;
    if (device.peripheral.isToy) world_->SetToyNotifications(true);
    c.object->emitPropertiesChangedSignal(kCharacteristic, {"Notifying"});
}

// --------------------------------------------------------------------------- Data

void FakeBluez::Receive(Device& device, std::vector<std::uint8_t> bytes, bool viaSocket) {
    received_.push_back({SteadyNanoseconds(), bytes, viaSocket});
    if (device.peripheral.isToy) world_->WriteToToy(std::move(bytes), world_->now());
}

std::vector<int> FakeBluez::SocketFds() const {
    std::vector<int> fds;
    for (const auto& device : devices_)
        for (const auto& service : device->services)
            for (const auto& c : service->characteristics)
                if (c->acquiredFd >= 0) fds.push_back(c->acquiredFd);
    return fds;
}

void FakeBluez::ReadSocket(int fd) {
    for (auto& device : devices_) {
        for (auto& service : device->services) {
            for (auto& c : service->characteristics) {
                if (c->acquiredFd != fd) continue;
                std::uint8_t buffer[kMtu];
                for (;;) {
                    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (n > 0) {
                        Receive(*device, std::vector<std::uint8_t>(buffer, buffer + n), true);
                        continue;
                    }
                    // The other end was closed (or broke): the acquisition ends.
                    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                        CloseSocket(*c);
                    if (n < 0 && errno == EINTR) continue;
                    return;
                }
            }
        }
    }
}

void FakeBluez::CloseSocket(Characteristic& c) {
    if (c.acquiredFd < 0) return;
    ::close(c.acquiredFd);
    c.acquiredFd = -1;
    c.object->emitPropertiesChangedSignal(kCharacteristic, {"WriteAcquired"});
}

void FakeBluez::FailWrites(bool fail) {
    failWrites_ = fail;
    if (!fail) return;
    // A write on an acquired socket fails the way a broken link does: the socket closes.
    for (auto& device : devices_)
        for (auto& service : device->services)
            for (auto& c : service->characteristics)
                CloseSocket(*c);
}

void FakeBluez::Notify(Characteristic& c, std::vector<std::uint8_t> bytes) {
    c.value = std::move(bytes);
    c.object->emitPropertiesChangedSignal(kCharacteristic, {"Value"});
}

void FakeBluez::NotifyFromToy(const std::vector<std::vector<std::uint8_t>>& packets) {
    Characteristic* c = ToyNotifyCharacteristic();
    if (!c || !c->notifying) return;
    for (const auto& packet : packets)
        Notify(*c, packet);
}

void FakeBluez::ForwardToyNotifications() {
    std::vector<sim::TimedPacket> packets = world_->TakeToyNotifications();
    Characteristic* c = ToyNotifyCharacteristic();
    if (!c || !c->notifying) return;
    for (sim::TimedPacket& packet : packets) {
        const sim::NotificationFate fate = world_->faults().Decide(packet.bytes.size());
        if (fate.dropped) continue;
        if (fate.truncatedTo) packet.bytes.resize(*fate.truncatedTo);
        for (int copy = 0; copy < fate.copies; ++copy)
            Notify(*c, packet.bytes);
    }
}

std::vector<Receipt> FakeBluez::TakeReceived() {
    return std::exchange(received_, {});
}

// --------------------------------------------------------------------------- Test devices

std::string FakeBluez::AddTestDevice(const std::string& kind) {
    static const std::map<std::string, sim::TestDevice> kinds{
        {"lower_case_name", sim::TestDevice::LowerCaseName},
        {"name_with_suffix", sim::TestDevice::NameWithSuffix},
        {"without_write", sim::TestDevice::WithoutWriteCharacteristic},
        {"other_service", sim::TestDevice::CharacteristicsUnderOtherService},
    };
    const auto found = kinds.find(kind);
    if (found == kinds.end())
        throw sdbus::Error("org.kelvan.Error.UnknownDevice", "unknown test device " + kind);
    return world_->radio().AddTestDevice(found->second);
}

void FakeBluez::HideToyNameFor(double seconds) {
    toyNameHiddenUntil_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    if (Device* toy = Toy()) toy->object->emitPropertiesChangedSignal(kDevice, {"Name", "Alias"});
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
        const bool toyDropped = d.peripheral.isToy && d.connected &&
                                (!world_->toyLinkUp() || world_->toyLinkId() != d.toyLink);
        if (toyDropped) Disconnect(d);
    }
    ForwardToyNotifications();

    for (auto it = pendingConnects_.begin(); it != pendingConnects_.end();) {
        if (now < it->due) {
            ++it;
            continue;
        }
        it->result.returnError(sdbus::Error(kFailed, "le-connection-abort-by-local"));
        it = pendingConnects_.erase(it);
    }
    for (auto it = pendingNotifies_.begin(); it != pendingNotifies_.end();) {
        if (now < it->due) {
            ++it;
            continue;
        }
        PendingNotify pending = std::move(*it);
        it = pendingNotifies_.erase(it);
        Device* owner = nullptr;
        Characteristic* c = FindCharacteristic(pending.characteristicPath, owner);
        if (!c) {
            pending.result.returnError(sdbus::Error(kFailed, "Not connected"));
            continue;
        }
        StartNotify(*owner, *c);
        pending.result.returnResults();
    }
    if (discovering_ && nextRound_ && now >= *nextRound_) ScanRound(now);
}

FakeBluez::Characteristic* FakeBluez::FindCharacteristic(const std::string& path, Device*& owner) {
    for (auto& device : devices_)
        for (auto& service : device->services)
            for (auto& c : service->characteristics)
                if (c->path == path) {
                    owner = device.get();
                    return c.get();
                }
    return nullptr;
}

FakeBluez::Device* FakeBluez::Toy() {
    for (auto& device : devices_)
        if (device->peripheral.isToy) return device.get();
    return nullptr;
}

FakeBluez::Characteristic* FakeBluez::ToyNotifyCharacteristic() {
    Device* toy = Toy();
    if (!toy) return nullptr;
    for (auto& service : toy->services)
        for (auto& c : service->characteristics)
            if (c->uuid == kelvan::BLEConstants::SUBSCRIBE_CHARACTERISTIC) return c.get();
    return nullptr;
}

}  // namespace fakebluez
