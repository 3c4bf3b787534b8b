#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/BleCentral.h"

namespace toylinktest {

// Passes every call to a real central and notes what crossed it and when, so tests can check
// the link's behaviour at the plug-in boundary (for example: nothing written while down).
class WatchingCentral : public platform::BleCentral {
  public:
    WatchingCentral(engine::Engine& engine, std::unique_ptr<platform::BleCentral> inner)
        : engine_(engine), inner_(std::move(inner)) {}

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
        inner_->Initialize(c, p, std::move(ok), std::move(error));
    }
    void DeInitialize(std::function<void()> done) override {
        inner_->DeInitialize(std::move(done));
    }
    void ScanForPeripheralsWithServices(const std::vector<std::string>& services,
                                        FoundCallback found, AdvertisementCallback advertised,
                                        bool clear, bool all) override {
        inner_->ScanForPeripheralsWithServices(services, std::move(found), std::move(advertised),
                                               clear, all);
    }
    void StopScan() override { inner_->StopScan(); }
    void ConnectToPeripheral(const std::string& address, AddressCallback connected,
                             ServiceCallback service, CharacteristicCallback characteristic,
                             AddressCallback disconnected) override {
        inner_->ConnectToPeripheral(
            address, std::move(connected), std::move(service),
            [this, characteristic = std::move(characteristic)](
                const std::string& a, const std::string& s, const std::string& c) {
                lastCharacteristicTime = Now();
                characteristic(a, s, c);
            },
            std::move(disconnected));
    }
    void DisconnectPeripheral(const std::string& address, AddressCallback done) override {
        inner_->DisconnectPeripheral(address, std::move(done));
    }
    void SubscribeCharacteristic(const std::string& address, const std::string& service,
                                 const std::string& characteristic,
                                 NotificationCallback notify) override {
        subscribeTimes.push_back(Now());
        inner_->SubscribeCharacteristic(
            address, service, characteristic,
            [this, notify = std::move(notify)](const std::string& a, const std::string& c,
                                               const Bytes& d) {
                ++notifications;
                notify(a, c, d);
            });
    }
    void UnSubscribeCharacteristic(const std::string& address, const std::string& service,
                                   const std::string& characteristic) override {
        inner_->UnSubscribeCharacteristic(address, service, characteristic);
    }
    void WriteCharacteristic(const std::string& address, const std::string& service,
                             const std::string& characteristic, const Bytes& data, int length,
                             bool withResponse, WrittenCallback done) override {
        writes.push_back(
            {Now(), Bytes(data.begin(), data.begin() + length), linkIsUp && linkIsUp()});
        inner_->WriteCharacteristic(address, service, characteristic, data, length, withResponse,
                                    std::move(done));
    }
    void Log(const std::string& text) override { inner_->Log(text); }

  private:
    double Now() const { return engine_.time().timeAsDouble; }
    engine::Engine& engine_;
    std::unique_ptr<platform::BleCentral> inner_;
};

}  // namespace toylinktest
