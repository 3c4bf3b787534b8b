// The GATT services of a connected device: characteristics, writes, sockets and notifications.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "protocol/BLEConstants.h"
#include "tools/fake-bluez/FakeBluez.h"
#include "tools/fake-bluez/FakeBluezObjects.h"

namespace fakebluez {

namespace {

constexpr const char* kNotSupported = "org.bluez.Error.NotSupported";
// A write request is answered in the connection event after the one that carried it.
constexpr auto kWriteResponseTime = std::chrono::milliseconds(15);
// The longest value a write request may carry (a long write); a command carries one packet.
constexpr std::size_t kLongestAttribute = 512;
constexpr std::size_t kAttHeader = 3;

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

bool FakeBluez::Characteristic::Has(const std::string& flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

void FakeBluez::ExportGatt(Device& device) {
    Device* d = &device;
    for (const sim::GattService& gatt : device.peripheral.services) {
        auto service = std::make_unique<Service>();
        service->uuid = gatt.uuid;
        service->path = device.path + "/" + Handle("service", nextHandle_++);
        service->object = sdbus::createObject(connection_, service->path);
        Service* s = service.get();
        service->object->registerProperty("UUID").onInterface(kServiceInterface).withGetter([s] {
            return s->uuid;
        });
        service->object->registerProperty("Device").onInterface(kServiceInterface).withGetter([d] {
            return sdbus::ObjectPath(d->path);
        });
        service->object->registerProperty("Primary").onInterface(kServiceInterface).withGetter([] {
            return true;
        });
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
            o.registerProperty("UUID").onInterface(kCharacteristicInterface).withGetter([c] {
                return c->uuid;
            });
            o.registerProperty("Service").onInterface(kCharacteristicInterface).withGetter([s] {
                return sdbus::ObjectPath(s->path);
            });
            o.registerProperty("Flags").onInterface(kCharacteristicInterface).withGetter([c] {
                return c->flags;
            });
            o.registerProperty("Notifying").onInterface(kCharacteristicInterface).withGetter([c] {
                return c->notifying;
            });
            o.registerProperty("Value").onInterface(kCharacteristicInterface).withGetter([c] {
                return c->value;
            });
            o.registerProperty("WriteAcquired")
                .onInterface(kCharacteristicInterface)
                .withGetter([c] { return c->acquiredFd >= 0; });
            o.registerProperty("MTU").onInterface(kCharacteristicInterface).withGetter([] {
                return kMtu;
            });
            o.registerMethod("ReadValue")
                .onInterface(kCharacteristicInterface)
                .implementedAs([c](const Properties&) { return c->value; });
            o.registerMethod("WriteValue")
                .onInterface(kCharacteristicInterface)
                .implementedAs([this, d, c](sdbus::Result<>&& result,
                                            const std::vector<std::uint8_t>& value,
                                            const Properties& options) {
                    WriteValue(*d, *c, value, options, std::move(result));
                });
            o.registerMethod("AcquireWrite")
                .onInterface(kCharacteristicInterface)
                .implementedAs([this, d, c](const Properties&) {
                    if (!offerAcquire_) throw sdbus::Error(kNotSupported, "Not supported");
                    if (!d->connected) throw sdbus::Error(kFailed, kNotConnected);
                    if (failWrites_) throw sdbus::Error(kFailed, "Operation failed");
                    if (c->acquiredFd >= 0)
                        throw sdbus::Error("org.bluez.Error.NotPermitted", "Write acquired");
                    int fds[2];
                    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0,
                                     fds) != 0)
                        throw sdbus::Error(kFailed, "socketpair failed");
                    c->acquiredFd = fds[0];
                    c->object->emitPropertiesChangedSignal(kCharacteristicInterface,
                                                           {"WriteAcquired"});
                    return std::make_tuple(sdbus::UnixFd(fds[1], sdbus::adopt_fd), kMtu);
                });
            o.registerMethod("StartNotify")
                .onInterface(kCharacteristicInterface)
                .implementedAs([this, d, c](sdbus::Result<>&& result) {
                    if (!d->connected) {
                        result.returnError(sdbus::Error(kFailed, kNotConnected));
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
            o.registerMethod("StopNotify")
                .onInterface(kCharacteristicInterface)
                .implementedAs([this, d, c] {
                    if (!c->notifying) return;
                    c->notifying = false;
                    if (d->peripheral.isToy) world_->SetToyNotifications(false);
                    c->object->emitPropertiesChangedSignal(kCharacteristicInterface, {"Notifying"});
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
    c.object->emitPropertiesChangedSignal(kCharacteristicInterface, {"Notifying"});
}

// --------------------------------------------------------------------------- Writes

void FakeBluez::WriteValue(Device& device, Characteristic& c,
                           const std::vector<std::uint8_t>& value, const Properties& options,
                           sdbus::Result<>&& result) {
    // Without a type, BlueZ writes with a request when the characteristic takes one.
    std::string type = c.Has("write") ? "request" : "command";
    if (const auto given = options.find("type"); given != options.end()) {
        if (!given->second.containsValueOfType<std::string>()) {
            result.returnError(sdbus::Error("org.bluez.Error.InvalidArguments", "Invalid type"));
            return;
        }
        type = given->second.get<std::string>();
    }
    if (type != "request" && type != "command" && type != "reliable") {
        result.returnError(sdbus::Error("org.bluez.Error.InvalidArguments", "Invalid type"));
        return;
    }
    const bool request = type == "request";
    if ((request && !c.Has("write")) || (type == "command" && !c.Has("write-without-response")) ||
        type == "reliable") {
        result.returnError(sdbus::Error(kNotSupported, "Operation is not supported"));
        return;
    }
    if (!device.connected) {
        result.returnError(sdbus::Error(kFailed, kNotConnected));
        return;
    }
    if (value.size() > (request ? kLongestAttribute : kMtu - kAttHeader)) {
        result.returnError(sdbus::Error(kFailed, "Failed to initiate write"));
        return;
    }
    if (failWrites_ || world_->faults().WriteFails()) {
        result.returnError(sdbus::Error(kFailed, "Operation failed"));
        return;
    }
    Receive(device, value, false);
    if (request)
        pendingWrites_.push_back(
            {Clock::now() + kWriteResponseTime, device.path, std::move(result)});
    else
        result.returnResults();
}

void FakeBluez::AnswerWriteRequests(Clock::time_point now) {
    if (holdWriteResponses_) return;
    for (auto it = pendingWrites_.begin(); it != pendingWrites_.end();) {
        if (now < it->due) {
            ++it;
            continue;
        }
        it->result.returnResults();
        it = pendingWrites_.erase(it);
    }
}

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
    c.object->emitPropertiesChangedSignal(kCharacteristicInterface, {"WriteAcquired"});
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

std::vector<Receipt> FakeBluez::TakeReceived() {
    return std::exchange(received_, {});
}

// --------------------------------------------------------------------------- Notifications

void FakeBluez::Notify(Characteristic& c, std::vector<std::uint8_t> bytes) {
    c.value = std::move(bytes);
    c.object->emitPropertiesChangedSignal(kCharacteristicInterface, {"Value"});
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

FakeBluez::Characteristic* FakeBluez::ToyNotifyCharacteristic() {
    Device* toy = Toy();
    if (!toy) return nullptr;
    for (auto& service : toy->services)
        for (auto& c : service->characteristics)
            if (c->uuid == kelvan::BLEConstants::SUBSCRIBE_CHARACTERISTIC) return c.get();
    return nullptr;
}

}  // namespace fakebluez
