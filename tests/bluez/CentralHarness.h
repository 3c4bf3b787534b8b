#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backends/bluez/BluezCentral.h"
#include "engine/MainThreadQueue.h"
#include "protocol/BLEConstants.h"
#include "tests/bluez/FakeBluezBus.h"

namespace blueztest {

inline const std::string kToy = "C0:4B:E1:70:00:01";
inline const std::string kService{kelvan::BLEConstants::SERVICE_UUID};
inline const std::string kNotify{kelvan::BLEConstants::SUBSCRIBE_CHARACTERISTIC};
inline const std::string kWrite{kelvan::BLEConstants::WRITE_CHARACTERISTIC};

// The central's reports, one a line, for a failure's message.
inline std::string Dump(const std::vector<std::string>& events) {
    std::string all;
    for (const auto& e : events)
        all += e + "\n";
    return all;
}

// A BlueZ central on whatever bus DBUS_SYSTEM_BUS_ADDRESS names, with what its callbacks
// reported, in order, as lines such as "error Bluetooth LE Powered Off" or "disconnected C0:...".
// The test thread plays the app's main thread: Pump runs the main-thread queue until a
// condition holds.
class CentralDriver {
  public:
    CentralDriver() : central(std::make_unique<backends::BluezCentral>(queue, "")) {}

    // Runs posted callbacks until `done` holds or a generous deadline passes.
    bool Pump(const std::function<bool()>& done, double seconds = 10.0) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seconds));
        for (;;) {
            queue.RunPending();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Runs posted callbacks for a while, for what must not happen.
    void PumpFor(double seconds) {
        Pump([] { return false; }, seconds);
    }
    bool Saw(const std::string& line) const {
        for (const auto& l : events)
            if (l == line) return true;
        return false;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : events)
            n += l == line ? 1 : 0;
        return n;
    }
    bool PumpUntilSeen(const std::string& line, double seconds = 10.0) {
        return Pump([&] { return Saw(line); }, seconds);
    }

    void Initialize() {
        central->Initialize(
            true, false, [this] { events.push_back("initialized"); },
            [this](const std::string& e) { events.push_back("error " + e); });
    }
    void Scan() {
        central->ScanForPeripheralsWithServices(
            {},
            [this](const std::string& a, const std::string& n) {
                events.push_back("found " + a + " " + n);
            },
            [this](const std::string& a, const std::string& n, int,
                   const std::vector<std::uint8_t>& adv) {
                events.push_back("advertised " + a + " " + n);
                lastAdvertisement = adv;
            },
            true, true);
    }
    void Connect(const std::string& address) {
        central->ConnectToPeripheral(
            address, [this](const std::string& a) { events.push_back("connected " + a); }, nullptr,
            [this](const std::string&, const std::string& s, const std::string& c) {
                events.push_back("characteristic " + s + " " + c);
            },
            [this](const std::string& a) { events.push_back("disconnected " + a); });
    }
    void Subscribe(const std::string& address) {
        central->SubscribeCharacteristic(
            address, kService, kNotify,
            [this](const std::string&, const std::string&, const std::vector<std::uint8_t>& data) {
                notifications.push_back(data);
            });
    }
    void Write(const std::string& address, std::vector<std::uint8_t> data,
               bool withResponse = false) {
        central->WriteCharacteristic(address, kService, kWrite, data, static_cast<int>(data.size()),
                                     withResponse, [this](const std::string&) { ++written; });
    }
    // The position of the first event that is the line, or of the end.
    std::size_t IndexOf(const std::string& line) const {
        std::size_t i = 0;
        while (i < events.size() && events[i] != line)
            ++i;
        return i;
    }

    // Started, found, connected and discovered; subscribed when asked.
    bool ConnectToy(bool subscribe = true) {
        Initialize();
        if (!PumpUntilSeen("initialized")) return false;
        Scan();
        if (!PumpUntilSeen("found " + kToy + " Kelvan")) return false;
        central->StopScan();
        Connect(kToy);
        if (!PumpUntilSeen("characteristic " + kService + " " + kWrite)) return false;
        if (subscribe) Subscribe(kToy);
        return true;
    }

    engine::MainThreadQueue queue;
    std::vector<std::string> events;
    std::vector<std::vector<std::uint8_t>> notifications;
    std::vector<std::uint8_t> lastAdvertisement;
    int written = 0;
    // Last, so it ends before the queue.
    std::unique_ptr<backends::BluezCentral> central;
};

// Holds a bus that is made before the central and ends after it.
template <typename Bus>
struct BusHolder {
    template <typename... Args>
    explicit BusHolder(Args&&... args) : bus(std::forward<Args>(args)...) {}
    Bus bus;
};

// A BlueZ central on a fresh fake.
class CentralHarness : public BusHolder<FakeBluezBus>, public CentralDriver {
  public:
    explicit CentralHarness(const std::vector<std::string>& fakeArgs = {})
        : BusHolder<FakeBluezBus>(fakeArgs) {}
};

}  // namespace blueztest
