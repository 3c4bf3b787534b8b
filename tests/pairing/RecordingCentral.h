#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "platform/BleCentral.h"

namespace pairingtest {

// Passes every call on to a real central and notes, with the game time, each packet written
// and each scan started.
class RecordingCentral : public platform::BleCentral {
  public:
    RecordingCentral(engine::Engine& engine, std::unique_ptr<platform::BleCentral> inner)
        : engine_(engine), inner_(std::move(inner)) {}

    struct Write {
        double time;
        Bytes bytes;
    };
    std::vector<Write> writes;
    std::vector<double> scanTimes;

    std::vector<double> WriteTimesOf(const Bytes& packet) const {
        std::vector<double> times;
        for (const auto& w : writes)
            if (w.bytes == packet) times.push_back(w.time);
        return times;
    }

    void Initialize(bool c, bool p, std::function<void()> ok, ErrorCallback error) override {
        inner_->Initialize(c, p, std::move(ok), std::move(error));
    }
    void DeInitialize(std::function<void()> done) override {
        inner_->DeInitialize(std::move(done));
    }
    void ScanForPeripheralsWithServices(const std::vector<std::string>& services,
                                        FoundCallback found, AdvertisementCallback advertised,
                                        bool clear, bool all) override {
        scanTimes.push_back(Now());
        inner_->ScanForPeripheralsWithServices(services, std::move(found), std::move(advertised),
                                               clear, all);
    }
    void StopScan() override { inner_->StopScan(); }
    void ConnectToPeripheral(const std::string& address, AddressCallback connected,
                             ServiceCallback service, CharacteristicCallback characteristic,
                             AddressCallback disconnected) override {
        inner_->ConnectToPeripheral(address, std::move(connected), std::move(service),
                                    std::move(characteristic), std::move(disconnected));
    }
    void DisconnectPeripheral(const std::string& address, AddressCallback done) override {
        inner_->DisconnectPeripheral(address, std::move(done));
    }
    void SubscribeCharacteristic(const std::string& address, const std::string& service,
                                 const std::string& characteristic,
                                 NotificationCallback notify) override {
        inner_->SubscribeCharacteristic(address, service, characteristic, std::move(notify));
    }
    void UnSubscribeCharacteristic(const std::string& address, const std::string& service,
                                   const std::string& characteristic) override {
        inner_->UnSubscribeCharacteristic(address, service, characteristic);
    }
    void WriteCharacteristic(const std::string& address, const std::string& service,
                             const std::string& characteristic, const Bytes& data, int length,
                             bool withResponse, WrittenCallback done) override {
        const auto count = static_cast<std::size_t>(std::max(0, length));
        writes.push_back(
            {Now(), Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(
                                                           std::min(count, data.size())))});
        inner_->WriteCharacteristic(address, service, characteristic, data, length, withResponse,
                                    std::move(done));
    }
    void Log(const std::string& text) override { inner_->Log(text); }

  private:
    double Now() const { return engine_.time().timeAsDouble; }

    engine::Engine& engine_;
    std::unique_ptr<platform::BleCentral> inner_;
};

}  // namespace pairingtest
