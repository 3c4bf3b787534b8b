/*
 * Keeps a simulated toy and a mock BlueZ on D-Bus in step. Signals from the mock change world_
 * directly through the handlers set up in the constructor, while calls to the mock are made only
 * from Tick, which first advances the world and then reports ended links, queued control calls and
 * the toy's notifications. mockConnected_ holds the mock's view of the link and is compared with
 * the world's own, so either side can end it. Tick has to be called regularly, because nothing
 * else moves the world's time.
 */
#include "tools/dbusmock-bridge/MockBridge.h"

#include <iostream>
#include <utility>

#include "sim/ToyActions.h"

namespace mockbridge {

namespace {

constexpr const char* kBluez = "org.bluez";
constexpr const char* kToyPath = "/org/bluez/hci0/dev_C0_4B_E1_70_00_01";
// The toy's notifying characteristic, where add-toy.py exports it.
constexpr const char* kNotifyPath = "/org/bluez/hci0/dev_C0_4B_E1_70_00_01/service000a/char000b";
constexpr const char* kControl = "org.kelvan.MockToy1";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// Nothing means the signal did not mention the property, or gave it another type. Callers must not
// take that for false, since PropertiesChanged lists only what changed.
std::optional<bool> Flag(const std::map<std::string, sdbus::Variant>& changed,
                         const std::string& name) {
    const auto it = changed.find(name);
    if (it == changed.end() || !it->second.containsValueOfType<bool>()) return std::nullopt;
    return it->second.get<bool>();
}

}  // namespace

MockBridge::MockBridge(sdbus::IConnection& connection, const sim::WorldSettings& settings)
    : world_(settings),
      root_(sdbus::createProxy(connection, kBluez, "/")),
      device_(sdbus::createProxy(connection, kBluez, kToyPath)),
      notify_(sdbus::createProxy(connection, kBluez, kNotifyPath)) {
    root_->uponSignal("Written").onInterface(kControl).call(
        [this](const std::vector<std::uint8_t>& bytes) {
            // Bytes that arrive while the toy has no link are dropped, not kept for the next one.
            if (world_.toyLinkUp()) world_.WriteToToy(bytes, world_.now());
        });
    root_->uponSignal("ToyAction")
        .onInterface(kControl)
        .call([this](const std::string& action, double x, double y, double level) {
            OnToyAction(action, x, y, level);
        });
    root_->finishRegistration();
    device_->uponSignal("PropertiesChanged")
        .onInterface(kProperties)
        .call([this](const std::string& interface,
                     const std::map<std::string, sdbus::Variant>& changed,
                     const std::vector<std::string>&) { OnDeviceChanged(interface, changed); });
    device_->finishRegistration();
    notify_->uponSignal("PropertiesChanged")
        .onInterface(kProperties)
        .call([this](const std::string& interface,
                     const std::map<std::string, sdbus::Variant>& changed,
                     const std::vector<std::string>&) { OnNotifyChanged(interface, changed); });
    notify_->finishRegistration();
}

void MockBridge::OnDeviceChanged(const std::string& interface,
                                 const std::map<std::string, sdbus::Variant>& changed) {
    if (interface != "org.bluez.Device1") return;
    const auto connected = Flag(changed, "Connected");
    // A repeated value is no change; without this check a second "true" would call ConnectToy
    // again.
    if (!connected || *connected == mockConnected_) return;
    mockConnected_ = *connected;
    if (mockConnected_) {
        // The mock has already let the app in; a toy that cannot take the link drops it (Tick).
        world_.ConnectToy();
    } else if (world_.toyLinkUp()) {
        world_.DisconnectToy();
    }
}

void MockBridge::OnNotifyChanged(const std::string& interface,
                                 const std::map<std::string, sdbus::Variant>& changed) {
    if (interface != "org.bluez.GattCharacteristic1") return;
    // The switch is passed on only while the toy's link is up.
    if (const auto on = Flag(changed, "Notifying"); on && world_.toyLinkUp())
        world_.SetToyNotifications(*on);
}

void MockBridge::OnToyAction(const std::string& action, double x, double y, double level) {
    const auto done = sim::ApplyToyAction(world_, action, x, y, level);
    if (!done) {
        std::cerr << "kelvan-dbusmock-bridge: " << done.error().text() << "\n";
        return;
    }
    // The mock keeps its own idea of whether the toy is on, for its discovery and links.
    if (action == "power_on") pendingControl_.push_back("ToyOn");
}

void MockBridge::Tick(Clock::time_point now) {
    // The first Tick only sets the starting point; later ones step by the time that really passed,
    // so a late Tick makes one longer step.
    if (lastTick_) {
        const double elapsed = std::chrono::duration<double>(now - *lastTick_).count();
        if (elapsed > 0.0) world_.Step(elapsed);
    }
    lastTick_ = now;
    // A link the toy ended (powered down, or never taken) ends at the mock too; a toy still on
    // advertises again there.
    if (mockConnected_ && !world_.toyLinkUp()) {
        // Cleared before the call, so the Connected=false that may follow is no change to
        // OnDeviceChanged.
        mockConnected_ = false;
        root_->callMethod("ToyOff").onInterface(kControl);
        // Queued after ToyOff was called, so the loop below sends it second, still in this Tick.
        if (world_.firmware().poweredOn()) pendingControl_.push_back("ToyOn");
    }
    // The queue is emptied before the calls go out; anything added meanwhile waits for the next
    // Tick.
    for (const std::string& call : std::exchange(pendingControl_, {}))
        root_->callMethod(call).onInterface(kControl);
    // All packets since the last Tick travel in one Notify, in the order the world gave them, and
    // an empty batch sends no call.
    std::vector<std::vector<std::uint8_t>> values;
    for (sim::TimedPacket& packet : world_.TakeToyNotifications())
        values.push_back(std::move(packet.bytes));
    if (!values.empty()) root_->callMethod("Notify").onInterface(kControl).withArguments(values);
}

}  // namespace mockbridge
