#include "backends/bluez/BluezCentral.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "backends/bluez/BluezClient.h"
#include "backends/bluez/BusLoop.h"
#include "backends/bluez/WriteLane.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace backends {

struct BluezCentral::Shared {
    std::uint64_t session = 0;     // bumped by Initialize and DeInitialize
    std::uint64_t connection = 0;  // bumped by each connect and by closing it
    std::string address;
    std::uint64_t scan = 0;
    bool scanning = false;
    std::uint64_t subscription = 0;
    bool subscribed = false;
    ErrorCallback onError;
    // The write lanes of the current connection, by service and characteristic.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<WriteLane>> lanes;

    // A new connection, or none: what the one before had on its way is dropped.
    void NextConnection() {
        ++connection;
        lanes.clear();
    }
};

BluezCentral::BluezCentral(engine::MainThreadQueue& mainThread, std::string adapterName)
    : mainThread_(mainThread),
      adapterName_(std::move(adapterName)),
      shared_(std::make_shared<Shared>()),
      weakShared_(shared_) {
    loop_ = std::make_unique<BusLoop>([this](sdbus::IConnection* bus) {
        client_ = std::make_unique<BluezClient>(
            bus, adapterName_, [this](bool powered) { powered_ = powered; },
            [this](const std::string& text) { ReportError(text); },
            [this](int fd, std::function<void()> ready) {
                loop_->WhenWritable(fd, std::move(ready));
            },
            [this] { loop_->Wake(); });
    });
    loop_->SetOnStop([this](sdbus::IConnection*) { client_.reset(); });
}

BluezCentral::~BluezCentral() {
    loop_.reset();
}

void BluezCentral::OnBus(std::function<void(BluezClient&)> work) {
    loop_->Post([this, work = std::move(work)](sdbus::IConnection*) {
        if (client_) work(*client_);
    });
}

void BluezCentral::ToMain(MainWork work) {
    mainThread_.Post([weak = weakShared_, work = std::move(work)] {
        if (auto shared = weak.lock()) work(*shared);
    });
}

void BluezCentral::ReportError(const std::string& text) {
    ToMain([session = busSession_, text](Shared& s) {
        if (s.session != session) return;
        if (s.onError) {
            ErrorCallback error = s.onError;
            error(text);
        } else {
            engine::Debug::LogWarning("BluezCentral: " + text);
        }
    });
}

// --------------------------------------------------------------------------- The stack

void BluezCentral::Initialize(bool asCentral, bool /*asPeripheral*/,
                              std::function<void()> onInitialized, ErrorCallback onError) {
    Shared& s = *shared_;
    const std::uint64_t session = ++s.session;
    s.NextConnection();
    s.scanning = false;
    s.subscribed = false;
    s.onError = std::move(onError);
    if (!asCentral) Log("BluezCentral: only the central role is offered");
    OnBus([this, session, done = std::move(onInitialized)](BluezClient& client) {
        client.Stop();
        busSession_ = session;
        client.Start([this, session, done](engine::Result<> started) {
            ToMain([session, done, started](Shared& s) {
                if (s.session != session) return;
                if (!started) {
                    ErrorCallback report = s.onError;
                    if (report) report(started.error().text());
                } else if (done) {
                    done();
                }
            });
        });
    });
}

void BluezCentral::DeInitialize(std::function<void()> onDeinitialized) {
    Shared& s = *shared_;
    const std::uint64_t session = ++s.session;
    s.NextConnection();
    s.scanning = false;
    s.subscribed = false;
    s.onError = nullptr;
    OnBus([this, session, done = std::move(onDeinitialized)](BluezClient& client) {
        client.Stop();
        busSession_ = session;
        ToMain([session, done](Shared& s) {
            if (s.session == session && done) done();
        });
    });
}

// --------------------------------------------------------------------------- Scanning

void BluezCentral::ScanForPeripheralsWithServices(const std::vector<std::string>& serviceUUIDs,
                                                  FoundCallback onFound,
                                                  AdvertisementCallback onAdvertisement,
                                                  bool /*clearPeripheralList*/,
                                                  bool /*allRecordTypes*/) {
    // BlueZ reports every device in range again, so there is no list of earlier finds to clear.
    Shared& s = *shared_;
    const std::uint64_t scan = ++s.scan;
    s.scanning = true;
    const std::uint64_t session = s.session;
    OnBus([this, session, scan, filter = serviceUUIDs, onFound = std::move(onFound),
           onAdvertisement = std::move(onAdvertisement)](BluezClient& client) {
        client.Scan([this, session, scan, filter, onFound, onAdvertisement](const DeviceReport& r) {
            const bool wanted =
                filter.empty() ||
                std::any_of(filter.begin(), filter.end(), [&](const std::string& f) {
                    return std::any_of(r.services.begin(), r.services.end(),
                                       [&](const std::string& u) { return SameUuid(u, f); });
                });
            if (!wanted) return;
            ToMain([session, scan, onFound, onAdvertisement, r](Shared& s) {
                auto current = [&] { return s.session == session && s.scan == scan && s.scanning; };
                if (!current()) return;
                if (onFound) onFound(r.address, r.name);
                if (!current()) return;
                if (onAdvertisement) onAdvertisement(r.address, r.name, r.rssi, r.advertisement);
            });
        });
    });
}

void BluezCentral::PreferPeripheral(const std::string& address) {
    OnBus([address](BluezClient& client) { client.Prefer(address); });
}

void BluezCentral::StopScan() {
    shared_->scanning = false;
    OnBus([](BluezClient& client) { client.StopScan(); });
}

// --------------------------------------------------------------------------- Connections

void BluezCentral::ConnectToPeripheral(const std::string& address, AddressCallback onConnected,
                                       ServiceCallback onService,
                                       CharacteristicCallback onCharacteristic,
                                       AddressCallback onDisconnected) {
    Shared& s = *shared_;
    s.NextConnection();
    const std::uint64_t connection = s.connection;
    s.address = address;
    s.subscribed = false;
    const std::uint64_t session = s.session;
    // Each callback of this connection, run on the main thread while it is the current one.
    auto whileCurrent = [this, session, connection](std::function<void()> work) {
        ToMain([session, connection, work = std::move(work)](Shared& s) {
            if (s.session == session && s.connection == connection) work();
        });
    };
    BluezClient::ConnectCallbacks callbacks;
    callbacks.connected = [whileCurrent, address, onConnected] {
        whileCurrent([address, onConnected] {
            if (onConnected) onConnected(address);
        });
    };
    callbacks.service = [whileCurrent, address, onService](const std::string& service) {
        whileCurrent([address, onService, service] {
            if (onService) onService(address, service);
        });
    };
    callbacks.characteristic = [whileCurrent, address, onCharacteristic](
                                   const std::string& service, const std::string& characteristic) {
        whileCurrent([address, onCharacteristic, service, characteristic] {
            if (onCharacteristic) onCharacteristic(address, service, characteristic);
        });
    };
    callbacks.dropped = [whileCurrent, address, onDisconnected] {
        whileCurrent([address, onDisconnected] {
            if (onDisconnected) onDisconnected(address);
        });
    };
    OnBus([address, callbacks = std::move(callbacks)](BluezClient& client) {
        client.Connect(address, callbacks);
    });
}

void BluezCentral::DisconnectPeripheral(const std::string& address,
                                        AddressCallback onDisconnected) {
    Shared& s = *shared_;
    if (SameUuid(s.address, address)) {
        // What the closed connection still had on its way is dropped.
        s.NextConnection();
        s.subscribed = false;
    }
    const std::uint64_t session = s.session;
    OnBus([this, session, address, done = std::move(onDisconnected)](BluezClient& client) {
        client.Disconnect(address, [this, session, address, done] {
            ToMain([session, address, done](Shared& s) {
                if (s.session == session && done) done(address);
            });
        });
    });
}

// --------------------------------------------------------------------------- Data

void BluezCentral::SubscribeCharacteristic(const std::string& address, const std::string& service,
                                           const std::string& characteristic,
                                           NotificationCallback onNotification) {
    Shared& s = *shared_;
    const std::uint64_t subscription = ++s.subscription;
    s.subscribed = true;
    const std::uint64_t session = s.session;
    const std::uint64_t connection = s.connection;
    OnBus([this, session, connection, subscription, address, service, characteristic,
           notify = std::move(onNotification)](BluezClient& client) {
        client.Subscribe(address, service, characteristic,
                         [this, session, connection, subscription, address, characteristic,
                          notify](const std::vector<std::uint8_t>& bytes) {
                             ToMain([session, connection, subscription, address, characteristic,
                                     notify, bytes](Shared& s) {
                                 if (s.session != session || s.connection != connection ||
                                     s.subscription != subscription || !s.subscribed)
                                     return;
                                 if (notify) notify(address, characteristic, bytes);
                             });
                         });
    });
}

void BluezCentral::UnSubscribeCharacteristic(const std::string& address,
                                             const std::string& /*service*/,
                                             const std::string& /*characteristic*/) {
    shared_->subscribed = false;
    OnBus([address](BluezClient& client) { client.Unsubscribe(address); });
}

void BluezCentral::WriteCharacteristic(const std::string& address, const std::string& service,
                                       const std::string& characteristic, const Bytes& data,
                                       int length, bool withResponse, WrittenCallback onWritten) {
    const auto count = static_cast<std::size_t>(
        std::clamp<long long>(length, 0, static_cast<long long>(data.size())));
    Bytes packet(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count));
    Shared& s = *shared_;
    const std::uint64_t session = s.session;
    const std::uint64_t connection = s.connection;
    // Runs on the bus thread, or on this one for a write that took the short way.
    std::function<void()> written = [this, session, connection, characteristic,
                                     done = std::move(onWritten)] {
        ToMain([session, connection, characteristic, done](Shared& s) {
            if (s.session == session && s.connection == connection && done) done(characteristic);
        });
    };
    // Without response, on a lane the bus thread opened for this connection, the write starts
    // here: no hand-over to the bus thread and its wake-up. A lane that refuses (as it does every
    // write with a response) counts the write as owed, so the ones after it wait until the bus
    // thread has it.
    std::shared_ptr<WriteLane> owed;
    if (SameUuid(s.address, address)) {
        const auto lane = s.lanes.find({service, characteristic});
        if (lane != s.lanes.end()) {
            if (lane->second->TryWrite(packet, withResponse, written)) return;
            owed = lane->second;
        }
    }
    OnBus([this, session, connection, address, service, characteristic, withResponse, owed,
           packet = std::move(packet), written = std::move(written)](BluezClient& client) mutable {
        const auto lane = client.Write(address, service, characteristic, std::move(packet),
                                       withResponse, written);
        // Only once the write is in the client's queue, so that none after it can pass it.
        if (owed) owed->Took();
        if (!lane) return;
        ToMain([session, connection, service, characteristic, lane](Shared& s) {
            if (s.session == session && s.connection == connection)
                s.lanes[{service, characteristic}] = lane;
        });
    });
}

void BluezCentral::Log(const std::string& text) {
    engine::Debug::Log(text);
}

void BluezCentral::PowerOn() {
    OnBus([](BluezClient& client) { client.SetPowered(true); });
}

}  // namespace backends
