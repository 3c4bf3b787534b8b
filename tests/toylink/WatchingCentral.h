/*
 * Sits between the link and a real central, records what passes with its engine time, and forwards
 * it unchanged. Calls going down are noted before they are forwarded, and the discovery and
 * notification callbacks are wrapped so that what comes back up is noted before the link hears of
 * it. Tests read the public records directly.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/common/ForwardingCentral.h"
#include "engine/Engine.h"

namespace toylinktest {

// Passes every call to a real central and notes what crossed it and when, so tests can check
// the link's behaviour at the plug-in boundary (for example: nothing written while down).
class WatchingCentral : public backends::ForwardingCentral {
  public:
    // Takes ownership of the inner central but only refers to the engine, which must outlive this
    // object.
    WatchingCentral(engine::Engine& engine, std::unique_ptr<platform::BleCentral> inner)
        : ForwardingCentral(std::move(inner)), engine_(engine) {}

    struct Write {
        double time;
        Bytes bytes;
        bool linkWasUp;
    };
    // Asked at each write: is the link up as far as the app knows?
    std::function<bool()> linkIsUp;
    std::vector<Write> writes;
    std::vector<double> initializeTimes;
    std::vector<double> subscribeTimes;
    // Overwritten at each characteristic found, so it ends as the time of the latest; -1 means
    // none was found yet.
    double lastCharacteristicTime = -1;
    int notifications = 0;

    std::vector<double> WriteTimesOf(const Bytes& packet) const {
        std::vector<double> times;
        for (const auto& w : writes)
            if (w.bytes == packet) times.push_back(w.time);
        return times;
    }

    void Initialize(bool c, bool p, std::function<void()> ok, ErrorCallback error) override {
        initializeTimes.push_back(Now());
        ForwardingCentral::Initialize(c, p, std::move(ok), std::move(error));
    }
    void ConnectToPeripheral(const std::string& address, AddressCallback connected,
                             ServiceCallback service, CharacteristicCallback characteristic,
                             AddressCallback disconnected) override {
        ForwardingCentral::ConnectToPeripheral(
            address, std::move(connected), std::move(service),
            [this, characteristic = std::move(characteristic)](
                const std::string& a, const std::string& s, const std::string& c) {
                lastCharacteristicTime = Now();
                characteristic(a, s, c);
            },
            std::move(disconnected));
    }
    void SubscribeCharacteristic(const std::string& address, const std::string& service,
                                 const std::string& characteristic,
                                 NotificationCallback notify) override {
        subscribeTimes.push_back(Now());
        ForwardingCentral::SubscribeCharacteristic(
            address, service, characteristic,
            [this, notify = std::move(notify)](const std::string& a, const std::string& c,
                                               const Bytes& d) {
                // Counts what reaches the link: a notification lost further in is not counted, and
                // a duplicated one counts twice.
                ++notifications;
                notify(a, c, d);
            });
    }
    void WriteCharacteristic(const std::string& address, const std::string& service,
                             const std::string& characteristic, const Bytes& data, int length,
                             bool withResponse, WrittenCallback done) override {
        const auto sent = Written(data, length);
        // Noted before forwarding, so a write that then fails is recorded too. The bytes are
        // copied because the record outlives the caller's data. With no linkIsUp set the write
        // counts as made while down, since calling an empty function would throw.
        writes.push_back({Now(), Bytes(sent.begin(), sent.end()), linkIsUp && linkIsUp()});
        ForwardingCentral::WriteCharacteristic(address, service, characteristic, data, length,
                                               withResponse, std::move(done));
    }

  private:
    double Now() const { return engine_.time().timeAsDouble; }
    engine::Engine& engine_;
};

}  // namespace toylinktest
