/*
 * Plays the app against the simulated central and turns what comes back into lists a test can
 * compare. Each play hands the central callbacks that add a line of text to events, and the bytes
 * of a notification are also kept as they came. Apart from ConnectToToy, the plays don't step the
 * engine: a test makes a call, steps the engine itself and then reads the lists. A test that needs
 * a ready link calls ConnectToToy first.
 */
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backends/simulated/SimulatedCentral.h"
#include "engine/Engine.h"
#include "protocol/BLEConstants.h"
#include "sim/VirtualWorld.h"

namespace simtest {

inline const std::string kService(kelvan::BLEConstants::SERVICE_UUID);
inline const std::string kNotifyCharacteristic(kelvan::BLEConstants::SUBSCRIBE_CHARACTERISTIC);
inline const std::string kWriteCharacteristic(kelvan::BLEConstants::WRITE_CHARACTERISTIC);
inline const std::string kToy(sim::Radio::kToyAddress);

// Two upper-case digits a byte with nothing between them, so {8, 1, 0} gives "080100" and an empty
// packet gives an empty text.
inline std::string HexText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char digits[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        text += digits;
    }
    return text;
}

// The app's side of the simulated central: an engine stepped in frames, and every callback
// recorded with the engine time it came at. A callback that came while the test was inside
// a call to the central is recorded as such, since callbacks belong to frames.
class CentralHarness {
  public:
    struct Event {
        double time;
        std::string what;
        bool duringCall;
    };

    // Members are built in the order they are declared, not the order written here, so engine and
    // world must stay declared above central, which is given both. Destruction runs backwards, so
    // the central goes before the engine it was handed.
    explicit CentralHarness(sim::WorldSettings settings = {}, backends::CentralTiming timing = {})
        : world(std::make_shared<sim::VirtualWorld>(std::move(settings))),
          central(std::make_unique<backends::SimulatedCentral>(engine, world, timing)) {}

    engine::Engine engine;
    std::shared_ptr<sim::VirtualWorld> world;
    std::unique_ptr<backends::SimulatedCentral> central;
    std::vector<Event> events;
    std::vector<std::vector<std::uint8_t>> notifications;

    // ---- Plays of the app
    void Initialize() {
        // The callbacks below capture this, so the harness must stay at one address for as long as
        // the central may call back.
        Call([&] {
            central->Initialize(
                true, false, [this] { Record("initialized"); },
                [this](const std::string& e) { Record("error " + e); });
        });
    }
    void Scan() {
        Call([&] {
            central->ScanForPeripheralsWithServices(
                {},
                [this](const std::string& a, const std::string& n) {
                    Record("found " + a + " " + n);
                },
                [this](const std::string& a, const std::string& n, int, const auto&) {
                    Record("advertised " + a + " " + n);
                },
                true, true);
        });
    }
    void Connect(const std::string& address) {
        Call([&] {
            central->ConnectToPeripheral(
                address, [this](const std::string& a) { Record("connected " + a); }, nullptr,
                [this](const std::string&, const std::string& s, const std::string& c) {
                    Record("characteristic " + s + " " + c);
                },
                [this](const std::string& a) { Record("disconnected " + a); });
        });
    }
    void Subscribe(const std::string& address = kToy) {
        Call([&] {
            central->SubscribeCharacteristic(address, kService, kNotifyCharacteristic,
                                             [this](const std::string&, const std::string& c,
                                                    const std::vector<std::uint8_t>& d) {
                                                 // Stored in the same callback as the event, so the
                                                 // nth entry here belongs to the nth "notified"
                                                 // event, unless a test clears one list without the
                                                 // other.
                                                 notifications.push_back(d);
                                                 Record("notified " + c + " " + HexText(d));
                                             });
        });
    }
    void Write(std::vector<std::uint8_t> bytes, const std::string& address = kToy) {
        Call([&] {
            central->WriteCharacteristic(address, kService, kWriteCharacteristic, bytes,
                                         static_cast<int>(bytes.size()), false,
                                         [this](const std::string& c) { Record("written " + c); });
        });
    }
    void Disconnect(const std::string& address = kToy) {
        Call([&] {
            central->DisconnectPeripheral(address,
                                          [this](const std::string& a) { Record("closed " + a); });
        });
    }
    // Initialized, connected, discovered and subscribed to the toy, with nothing recorded.
    void ConnectToToy() {
        // The order matters: each engine run gives the request before it time to finish before the
        // next one builds on it. Only the two lists are cleared at the end; engine time runs on,
        // so later events are stamped from about 1.7 s upward.
        Initialize();
        engine.StepFrames(1);
        Connect(kToy);
        engine.StepSeconds(0.2);
        Subscribe();
        engine.StepSeconds(1.5);  // the boot log and the toy's own greeting
        events.clear();
        notifications.clear();
    }

    // ---- Reading what came
    std::vector<std::string> Whats() const {
        std::vector<std::string> whats;
        for (const auto& e : events)
            whats.push_back(e.what);
        return whats;
    }
    bool Has(const std::string& what) const {
        for (const auto& e : events)
            if (e.what == what) return true;
        return false;
    }
    std::vector<std::vector<std::uint8_t>> NotificationsWith(std::uint8_t opcode) const {
        std::vector<std::vector<std::uint8_t>> found;
        for (const auto& n : notifications)
            if (!n.empty() && n[0] == opcode) found.push_back(n);
        return found;
    }

  private:
    template <typename F>
    void Call(F f) {
        // A plain flag, not a depth: a play begun from a callback inside another play would clear
        // it on return, and later events of the outer one would count as outside the call.
        inCall_ = true;
        f();
        inCall_ = false;
    }
    void Record(std::string what) {
        events.push_back({engine.time().timeAsDouble, std::move(what), inCall_});
    }

    bool inCall_ = false;
};

}  // namespace simtest
