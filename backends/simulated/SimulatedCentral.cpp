/*
 * Plays a phone's Bluetooth LE stack against the virtual world, answering requests through
 * callbacks queued on one schedule that runs on world time. Tick steps the world, looks for a
 * radio switch-off, a lost toy link and new notifications, and then runs what is due. Work that
 * belongs to a session, scan or connection carries its number and does nothing once that number is
 * out of date, so it can stay queued after a cancel. A connection goes from ConnectToPeripheral
 * through Attempt to Discover; subscribing and writing need it to be up.
 */
#include "backends/simulated/SimulatedCentral.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "backends/simulated/SimulatedBluetoothAdapter.h"
#include "backends/simulated/SimulatedCentralDriver.h"
#include "engine/Log.h"
#include "platform/BluetoothAdapter.h"

namespace backends {

namespace {

constexpr const char* kNotEnabled = "Bluetooth LE Not Enabled";
constexpr const char* kPoweredOff = "Bluetooth LE Powered Off";
constexpr const char* kWriteFailed = "Failed to write characteristic";
constexpr const char* kNotifyFailed = "Failed to set characteristic notification";
// A scan that repeats faster than this would flood the frame.
constexpr double kShortestScanRepeat = 0.01;

// Ignores letter case, so "FFE0" equals "ffe0". The sizes are compared first because std::equal
// reads as many characters from b as a has.
bool SameUuid(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, and a plain char may be
               // negative.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// An empty filter lets every device through; otherwise one advertised service in common is enough.
bool MatchesFilter(const sim::Peripheral& device, const std::vector<std::string>& filter) {
    if (filter.empty()) return true;
    return std::any_of(filter.begin(), filter.end(), [&](const std::string& wanted) {
        return std::any_of(device.advertisedServices.begin(), device.advertisedServices.end(),
                           [&](const std::string& uuid) { return SameUuid(uuid, wanted); });
    });
}

// A negative delay counts as none, so a callback is not scheduled before the present.
double NonNegative(double seconds) {
    return seconds > 0.0 ? seconds : 0.0;
}

}  // namespace

// The engine time and the switch-off count are taken as starting points: the first Tick steps only
// the time since construction, and earlier switch-offs are not reported.
SimulatedCentral::SimulatedCentral(engine::Engine& engine, std::shared_ptr<sim::VirtualWorld> world,
                                   CentralTiming timing)
    : engine_(engine),
      world_(std::move(world)),
      timing_(timing),
      lastEngineTime_(engine.time().timeAsDouble),
      seenSwitchOffs_(world_->radio().switchOffs()) {
    engine::GameObject& object = engine_.CreateObject("SimulatedCentral");
    // Without this a scene load would take the driver along, and with it the Tick that delivers
    // callbacks.
    engine_.DontDestroyOnLoad(object);
    auto& driver = object.AddComponent<SimulatedCentralDriver>(*this);
    // The engine owns the driver and may destroy it first, so the central keeps only a weak handle
    // for its destructor.
    driver_ = engine::Weak<SimulatedCentralDriver>(&driver, driver.lifeToken());
}

SimulatedCentral::~SimulatedCentral() {
    // Owned by the engine's services, the central ends after the driver; owned elsewhere, it
    // may end first and must not be called again.
    if (SimulatedCentralDriver* driver = driver_.get()) {
        // Detaching first makes any Update that still reaches the driver do nothing instead of
        // calling a dead central.
        driver->Detach();
        engine_.Destroy(driver->gameObject());
    }
    // The world is shared and may live on, so the toy's link is ended there too.
    CloseConnection();
}

// --------------------------------------------------------------------------- The stack

void SimulatedCentral::Initialize(bool asCentral, bool /*asPeripheral*/,
                                  std::function<void()> onInitialized, ErrorCallback onError) {
    CloseConnection();
    scanning_ = false;
    // Callbacks queued under the earlier session now fail their check. This has to come before
    // ReportError and the schedule below, which capture the new number.
    ++session_;
    onError_ = std::move(onError);
    // Switch-offs from before this call belong to the past and must not end the new session in
    // WatchRadio.
    seenSwitchOffs_ = world_->radio().switchOffs();
    initialized_ = false;
    // With the radio off the stack stays unusable and onInitialized is not called; the app hears
    // only the error.
    if (!world_->radio().isOn()) {
        ReportError(kNotEnabled);
        return;
    }
    if (!asCentral) Log("SimulatedCentral: only the central role is simulated");
    initialized_ = true;
    schedule_.At(Now(), [this, session = session_, done = std::move(onInitialized)] {
        if (session == session_ && done) done();
    });
}

void SimulatedCentral::DeInitialize(std::function<void()> onDeinitialized) {
    CloseConnection();
    scanning_ = false;
    initialized_ = false;
    ++session_;
    // This callback carries no session check, so it still arrives when the app calls Initialize
    // again right away.
    schedule_.At(Now(), [done = std::move(onDeinitialized)] {
        if (done) done();
    });
}

// --------------------------------------------------------------------------- Scanning

void SimulatedCentral::ScanForPeripheralsWithServices(const std::vector<std::string>& serviceUUIDs,
                                                      FoundCallback onFound,
                                                      AdvertisementCallback onAdvertisement,
                                                      bool /*clearPeripheralList*/,
                                                      bool /*allRecordTypes*/) {
    // Every round reports every device, so there is no list of earlier finds to clear.
    if (!Usable()) {
        // The failure goes to the error handler given to Initialize, as the scan callbacks have no
        // way to carry one.
        ReportError("Scan failed: Bluetooth LE is not started");
        return;
    }
    scanning_ = true;
    // A new number retires the round still queued for an earlier scan. If scan 3 is running and
    // the app starts scan 4, the round carrying 3 returns at once; otherwise two chains of rounds
    // would run side by side.
    ++scan_;
    scanFilter_ = serviceUUIDs;
    onFound_ = std::move(onFound);
    onAdvertisement_ = std::move(onAdvertisement);
    schedule_.At(Now() + NonNegative(timing_.scanReportDelay),
                 [this, scan = scan_] { ScanRound(scan); });
}

// The queued round is left in place; it sees the flag, returns and queues no successor.
void SimulatedCentral::StopScan() {
    scanning_ = false;
}

// Reports one round of devices and then queues the next, which keeps the scan going until a round
// finds itself outdated.
void SimulatedCentral::ScanRound(std::uint64_t scan) {
    auto stillScanning = [&] { return scanning_ && scan == scan_ && Usable(); };
    if (!stillScanning()) return;
    // A copy: the app's callbacks may reach back into the world.
    std::vector<sim::Peripheral> devices = world_->radio().devices();
    // The preferred device first, then the strongest; equals keep the radio's order.
    std::stable_sort(devices.begin(), devices.end(),
                     [this](const sim::Peripheral& a, const sim::Peripheral& b) {
                         // An empty preference must not match a device whose address is empty as
                         // well.
                         const bool aFirst = !preferred_.empty() && a.address == preferred_;
                         const bool bFirst = !preferred_.empty() && b.address == preferred_;
                         if (aFirst != bFirst) return aFirst;
                         // A higher RSSI is a stronger signal: -50 comes before -80.
                         return a.rssi > b.rssi;
                     });
    for (const sim::Peripheral& device : devices) {
        if (!world_->IsAdvertising(device) || !MatchesFilter(device, scanFilter_)) continue;
        if (onFound_) {
            // The callback may start another scan, which replaces onFound_; the copy keeps the
            // running function alive.
            FoundCallback found = onFound_;
            found(device.address, device.name);
        }
        // The app often stops scanning or shuts down from inside a callback, so the state is
        // checked after each one before the next report.
        if (!stillScanning()) return;
        if (onAdvertisement_) {
            AdvertisementCallback advertised = onAdvertisement_;
            advertised(device.address, device.name, device.rssi, device.advertisement);
        }
        if (!stillScanning()) return;
    }
    // An interval of 0 becomes 0.01, which limits a scan to about 100 rounds per second of world
    // time.
    const double repeat = std::max(timing_.scanRepeatInterval, kShortestScanRepeat);
    schedule_.At(Now() + repeat, [this, scan] { ScanRound(scan); });
}

// --------------------------------------------------------------------------- Connections

void SimulatedCentral::ConnectToPeripheral(const std::string& address, AddressCallback onConnected,
                                           ServiceCallback onService,
                                           CharacteristicCallback onCharacteristic,
                                           AddressCallback onDisconnected) {
    if (!Usable()) {
        ReportError("Connect failed: Bluetooth LE is not started");
        return;
    }
    if (connection_) {
        Log("SimulatedCentral: a new connection replaces the one to " + connection_->address);
        // The replaced connection ends silently: its disconnected callback is discarded with it.
        CloseConnection();
    }
    Connection connection;
    connection.address = address;
    // Ids are not reset with the session, so a second connection to the same address is still told
    // apart from the first.
    connection.id = ++lastConnectionId_;
    connection.onDisconnected = std::move(onDisconnected);
    // Stored before the link exists, with up still false: the pending attempt can be cancelled,
    // but ConnectedTo refuses data calls until Attempt succeeds.
    connection_ = std::move(connection);
    schedule_.At(Now() + NonNegative(timing_.connectDelay),
                 [this, session = session_, id = connection_->id,
                  onConnected = std::move(onConnected), onService = std::move(onService),
                  onCharacteristic = std::move(onCharacteristic)]() mutable {
                     // Attempt and Discover read connection_ without checking it, so they may be
                     // called only after this test.
                     if (Current(session, id))
                         Attempt(id, std::move(onConnected), std::move(onService),
                                 std::move(onCharacteristic));
                 });
}

// Decides whether the device answers. The connected callback runs last, once the connection is
// filled in, so the app can subscribe or write from inside it.
void SimulatedCentral::Attempt(std::uint64_t id, AddressCallback onConnected,
                               ServiceCallback onService, CharacteristicCallback onCharacteristic) {
    // A copy, because the connected callback may close the connection that holds the string.
    const std::string address = connection_->address;
    const sim::Peripheral* device = world_->radio().Find(address);
    bool reachable = device && world_->IsAdvertising(*device);
    // Only the toy has a link in the world to set up, and the world may refuse it; other devices
    // connect by advertising alone.
    if (reachable && device->isToy) reachable = world_->ConnectToy();
    // With the default timing the app hears of the failure 0.03 + 5.0 = 5.03 seconds after its
    // request, through the disconnected callback and not the error handler.
    if (!reachable) {
        // Nobody answers: the attempt fails the way a phone gives up on it.
        schedule_.At(Now() + NonNegative(timing_.connectTimeout), [this, session = session_, id] {
            if (!Current(session, id)) return;
            // The callback and address are moved out and the connection cleared before the call,
            // so that the app can reconnect from inside it without the new connection being wiped.
            AddressCallback dropped = std::move(connection_->onDisconnected);
            const std::string lost = connection_->address;
            connection_.reset();
            if (dropped) dropped(lost);
        });
        return;
    }
    connection_->up = true;
    connection_->isToy = device->isToy;
    // Remembered so that WatchToyLink can tell this link from a later one.
    connection_->toyLink = world_->toyLinkId();
    // Offers checks later subscriptions and writes against this copy.
    connection_->services = device->services;
    // Delays left over from an earlier connection must not hold back the notifications of this
    // one.
    lastNotificationAt_ = Now();
    if (onConnected) onConnected(address);
    // The app may have disconnected or connected elsewhere in the callback. Passing the present
    // session is enough, since the id alone reveals both.
    if (!Current(session_, id)) return;
    schedule_.At(Now() + NonNegative(timing_.discoveryDelay),
                 [this, session = session_, id, onService = std::move(onService),
                  onCharacteristic = std::move(onCharacteristic)]() mutable {
                     if (Current(session, id))
                         Discover(id, std::move(onService), std::move(onCharacteristic));
                 });
}

// Reports each service followed by its characteristics, all within one call.
void SimulatedCentral::Discover(std::uint64_t id, ServiceCallback onService,
                                CharacteristicCallback onCharacteristic) {
    const std::string address = connection_->address;
    // Copied because a callback may close the connection while the loop is still walking the list.
    const std::vector<sim::GattService> services = connection_->services;
    for (const sim::GattService& service : services) {
        if (onService) onService(address, service.uuid);
        for (const std::string& characteristic : service.characteristics) {
            // Placed before the characteristic callback, this check covers both the service
            // callback and the previous characteristic.
            if (!Current(session_, id)) return;
            if (onCharacteristic) onCharacteristic(address, service.uuid, characteristic);
        }
        if (!Current(session_, id)) return;
    }
}

// Closes the link at once, or cancels a pending attempt, but confirms only after the delay. The
// confirmation comes even if the address was not connected, and a later DeInitialize does not stop
// it.
void SimulatedCentral::DisconnectPeripheral(const std::string& address,
                                            AddressCallback onDisconnected) {
    if (connection_ && connection_->address == address) CloseConnection();
    schedule_.At(Now() + NonNegative(timing_.connectDelay),
                 [address, done = std::move(onDisconnected)] {
                     if (done) done(address);
                 });
}

void SimulatedCentral::CloseConnection() {
    if (!connection_) return;
    // A connection that is not up has no toy link in the world to end.
    if (connection_->up && connection_->isToy) world_->DisconnectToy();
    connection_.reset();
}

std::optional<std::string> SimulatedCentral::connectedAddress() const {
    if (connection_ && connection_->up) return connection_->address;
    return std::nullopt;
}

// --------------------------------------------------------------------------- Data

void SimulatedCentral::SubscribeCharacteristic(const std::string& address,
                                               const std::string& service,
                                               const std::string& characteristic,
                                               NotificationCallback onNotification) {
    // The order matters: Offers reads connection_ and needs ConnectedTo to have passed first.
    if (!Usable() || !ConnectedTo(address) || !Offers(service, characteristic)) {
        ReportError(kNotifyFailed);
        return;
    }
    // There is one subscription per connection, so subscribing again replaces the characteristic
    // and the callback.
    connection_->subscribed = true;
    connection_->notifyCharacteristic = characteristic;
    connection_->onNotification = std::move(onNotification);
    if (connection_->isToy) world_->SetToyNotifications(true);
}

void SimulatedCentral::UnSubscribeCharacteristic(const std::string& address,
                                                 const std::string& /*service*/,
                                                 const std::string& /*characteristic*/) {
    // Without a subscription this does nothing and reports no error. Notifications already queued
    // are dropped at delivery once the flag is cleared.
    if (!ConnectedTo(address) || !connection_->subscribed) return;
    connection_->subscribed = false;
    connection_->onNotification = nullptr;
    if (connection_->isToy) world_->SetToyNotifications(false);
}

void SimulatedCentral::WriteCharacteristic(const std::string& address, const std::string& service,
                                           const std::string& characteristic, const Bytes& data,
                                           int length, bool /*withResponse*/,
                                           WrittenCallback onWritten) {
    // WriteFails comes last, so the fault settings are asked only about writes that would
    // otherwise go through.
    if (!Usable() || !ConnectedTo(address) || !Offers(service, characteristic) ||
        world_->faults().WriteFails()) {
        ReportError(kWriteFailed);
        return;
    }
    // Limits the length to the data at hand: for 20 bytes, a length of 50 gives 20 and -1 gives 0.
    const auto count = static_cast<std::size_t>(
        std::clamp<long long>(length, 0, static_cast<long long>(data.size())));
    const double arrival = Now() + NonNegative(timing_.writeDelay);
    // Only the toy receives the bytes; a write to another device is merely confirmed.
    if (connection_->isToy)
        world_->WriteToToy(Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count)),
                           arrival);
    schedule_.At(arrival, [this, session = session_, id = connection_->id, characteristic,
                           done = std::move(onWritten)] {
        // No confirmation comes if the connection ended before the write arrived.
        if (Current(session, id) && done) done(characteristic);
    });
}

void SimulatedCentral::Log(const std::string& text) {
    engine::Debug::Log(text);
}

// --------------------------------------------------------------------------- The frame

void SimulatedCentral::Tick() {
    // The time step is the difference of two double readings, and the world moves only when it is
    // positive. The watchers run before RunDue so that callbacks of a link that has just gone are
    // already outdated when their turn comes.
    const double engineNow = engine_.time().timeAsDouble;
    const double elapsed = engineNow - lastEngineTime_;
    lastEngineTime_ = engineNow;
    if (elapsed > 0.0) world_->Step(elapsed);
    WatchRadio();
    WatchToyLink();
    ForwardNotifications();
    schedule_.RunDue(Now());
}

// Compares a count of switch-offs, not the present state, so a radio switched off and on again
// between two frames is still noticed.
void SimulatedCentral::WatchRadio() {
    const std::uint64_t offs = world_->radio().switchOffs();
    if (offs == seenSwitchOffs_) return;
    seenSwitchOffs_ = offs;
    if (!initialized_) return;
    // The stack stays down even if the radio is back on; the app has to call Initialize again.
    initialized_ = false;
    scanning_ = false;
    AddressCallback dropped;
    std::string address;
    // Only an established link owes the app a disconnected callback; a pending attempt just ends.
    // The callback is taken out before CloseConnection destroys it.
    if (connection_ && connection_->up) {
        dropped = std::move(connection_->onDisconnected);
        address = connection_->address;
    }
    CloseConnection();
    // One delivery, so an error handler that shuts the stack down does not swallow the drop.
    schedule_.At(
        Now(), [this, session = session_, error = onError_, dropped = std::move(dropped), address] {
            if (session != session_) return;
            if (error)
                error(kPoweredOff);
            else
                engine::Debug::LogWarning(std::string("SimulatedCentral: ") + kPoweredOff);
            if (dropped) dropped(address);
        });
}

void SimulatedCentral::WatchToyLink() {
    if (!connection_ || !connection_->up || !connection_->isToy) return;
    // The id is compared as well, because a link that dropped and came back between two frames
    // would otherwise look unbroken.
    if (world_->toyLinkUp() && world_->toyLinkId() == connection_->toyLink) return;
    AddressCallback dropped = std::move(connection_->onDisconnected);
    const std::string address = connection_->address;
    // Cleared directly, not through CloseConnection, which would tell the world to disconnect the
    // toy and could cut a newer link.
    connection_.reset();
    schedule_.At(Now(), [this, session = session_, dropped = std::move(dropped), address] {
        if (session == session_ && dropped) dropped(address);
    });
}

void SimulatedCentral::ForwardNotifications() {
    // Packets are taken before the checks, so those sent while nobody is subscribed are discarded
    // and do not reach a later subscriber.
    std::vector<sim::TimedPacket> packets = world_->TakeToyNotifications();
    if (packets.empty()) return;
    if (!connection_ || !connection_->up || !connection_->isToy || !connection_->subscribed) return;
    for (sim::TimedPacket& packet : packets) {
        const sim::NotificationFate fate = world_->faults().Decide(packet.bytes.size());
        if (fate.dropped) continue;
        if (fate.truncatedTo) packet.bytes.resize(*fate.truncatedTo);
        // The link keeps notifications in order, so a late one holds back those behind it.
        const double at =
            std::max(lastNotificationAt_,
                     packet.time + NonNegative(timing_.notificationDelay) + fate.extraDelay);
        // With a delay of 0.02, a packet from 1.00 with 0.10 extra is due at 1.12; one from 1.05
        // would be due at 1.07 but is held until 1.12.
        lastNotificationAt_ = at;
        for (int copy = 0; copy < fate.copies; ++copy) {
            schedule_.At(at,
                         [this, session = session_, id = connection_->id, bytes = packet.bytes] {
                             // Checked again at delivery, since the app may have unsubscribed or
                             // disconnected while the packet was on its way.
                             if (!Current(session, id) || !connection_->subscribed) return;
                             // Copies, because the callback may unsubscribe or disconnect and so
                             // destroy the originals while it runs.
                             NotificationCallback notify = connection_->onNotification;
                             const std::string address = connection_->address;
                             const std::string characteristic = connection_->notifyCharacteristic;
                             if (notify) notify(address, characteristic, bytes);
                         });
        }
    }
}

// --------------------------------------------------------------------------- Checks

bool SimulatedCentral::Usable() const {
    // Both parts are needed: the radio may be off before WatchRadio has noticed, and after it has,
    // the radio may be on again with the stack still down.
    return initialized_ && world_->radio().isOn();
}

bool SimulatedCentral::ConnectedTo(const std::string& address) const {
    // Unlike UUIDs, addresses must match exactly, including letter case.
    return connection_ && connection_->up && connection_->address == address;
}

// Needs an existing connection. The search goes on after a service that lacks the characteristic,
// as the same UUID may be listed twice.
bool SimulatedCentral::Offers(const std::string& service, const std::string& characteristic) const {
    for (const sim::GattService& offered : connection_->services) {
        if (!SameUuid(offered.uuid, service)) continue;
        for (const std::string& c : offered.characteristics)
            if (SameUuid(c, characteristic)) return true;
    }
    return false;
}

// True only while the session and the connection that queued the work are both still in place.
bool SimulatedCentral::Current(std::uint64_t session, std::uint64_t connection) const {
    return session == session_ && connection_ && connection_->id == connection;
}

// Queues the error, so a handler never runs inside the call that failed. Starting or ending a
// session before delivery discards it.
void SimulatedCentral::ReportError(std::string text) {
    schedule_.At(Now(), [this, session = session_, text = std::move(text)] {
        if (session != session_) return;
        if (onError_) {
            // The handler may call Initialize, which replaces onError_ while it is still running.
            ErrorCallback error = onError_;
            error(text);
        } else {
            engine::Debug::LogWarning("SimulatedCentral: " + text);
        }
    });
}

// --------------------------------------------------------------------------- Wiring

SimulatedCentral& ProvideSimulatedBluetooth(engine::Engine& engine,
                                            std::shared_ptr<sim::VirtualWorld> world,
                                            CentralTiming timing) {
    // The adapter takes its share of the world first, because the next step moves the pointer
    // away.
    engine.platform().Provide<platform::BluetoothAdapter>(
        std::make_unique<SimulatedBluetoothAdapter>(world));
    auto central = std::make_unique<SimulatedCentral>(engine, std::move(world), timing);
    // Taken before ownership moves to the platform; the object itself stays where it is, so the
    // reference holds for as long as the platform keeps the central.
    SimulatedCentral& ref = *central;
    engine.platform().Provide<platform::BleCentral>(std::move(central));
    return ref;
}

}  // namespace backends
