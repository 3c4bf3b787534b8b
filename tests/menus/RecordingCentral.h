#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "platform/BleCentral.h"

namespace menutest {

// Passes every call to the central that reaches the virtual toy and keeps each packet written
// to the toy with its game time, so tests can check what the menu sent and when.
class RecordingCentral : public platform::BleCentral {
  public:
    RecordingCentral(engine::Engine& engine, std::unique_ptr<platform::BleCentral> inner)
        : engine_(engine), inner_(std::move(inner)) {}

    struct Write {
        double time;
        Bytes bytes;
    };
    std::vector<Write> writes;

    std::vector<double> WriteTimesOf(const Bytes& packet) const {
        std::vector<double> times;
        for (const Write& write : writes)
            if (write.bytes == packet) times.push_back(write.time);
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
        const auto end = data.begin() + std::clamp<std::ptrdiff_t>(length, 0, std::ssize(data));
        writes.push_back({engine_.time().timeAsDouble, Bytes(data.begin(), end)});
        inner_->WriteCharacteristic(address, service, characteristic, data, length, withResponse,
                                    std::move(done));
    }
    void Log(const std::string& text) override { inner_->Log(text); }

  private:
    engine::Engine& engine_;
    std::unique_ptr<platform::BleCentral> inner_;
};

}  // namespace menutest
