#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "platform/BleCentral.h"

namespace backends {

// A central that hands every call to another one; observers of the link (traces, test
// recorders) derive from it and override only the calls they watch, calling the base.
class ForwardingCentral : public platform::BleCentral {
  public:
    explicit ForwardingCentral(std::unique_ptr<platform::BleCentral> inner)
        : inner_(std::move(inner)) {}

    void Initialize(bool asCentral, bool asPeripheral, std::function<void()> onInitialized,
                    ErrorCallback onError) override {
        inner_->Initialize(asCentral, asPeripheral, std::move(onInitialized), std::move(onError));
    }
    void DeInitialize(std::function<void()> onDeinitialized) override {
        inner_->DeInitialize(std::move(onDeinitialized));
    }
    void ScanForPeripheralsWithServices(const std::vector<std::string>& serviceUUIDs,
                                        FoundCallback onFound,
                                        AdvertisementCallback onAdvertisement,
                                        bool clearPeripheralList, bool allRecordTypes) override {
        inner_->ScanForPeripheralsWithServices(serviceUUIDs, std::move(onFound),
                                               std::move(onAdvertisement), clearPeripheralList,
                                               allRecordTypes);
    }
    void StopScan() override { inner_->StopScan(); }
    void PreferPeripheral(const std::string& address) override {
        inner_->PreferPeripheral(address);
    }
    void ConnectToPeripheral(const std::string& address, AddressCallback onConnected,
                             ServiceCallback onService, CharacteristicCallback onCharacteristic,
                             AddressCallback onDisconnected) override {
        inner_->ConnectToPeripheral(address, std::move(onConnected), std::move(onService),
                                    std::move(onCharacteristic), std::move(onDisconnected));
    }
    void DisconnectPeripheral(const std::string& address, AddressCallback onDisconnected) override {
        inner_->DisconnectPeripheral(address, std::move(onDisconnected));
    }
    void SubscribeCharacteristic(const std::string& address, const std::string& service,
                                 const std::string& characteristic,
                                 NotificationCallback onNotification) override {
        inner_->SubscribeCharacteristic(address, service, characteristic,
                                        std::move(onNotification));
    }
    void UnSubscribeCharacteristic(const std::string& address, const std::string& service,
                                   const std::string& characteristic) override {
        inner_->UnSubscribeCharacteristic(address, service, characteristic);
    }
    void WriteCharacteristic(const std::string& address, const std::string& service,
                             const std::string& characteristic, const Bytes& data, int length,
                             bool withResponse, WrittenCallback onWritten) override {
        inner_->WriteCharacteristic(address, service, characteristic, data, length, withResponse,
                                    std::move(onWritten));
    }
    void Log(const std::string& text) override { inner_->Log(text); }

  protected:
    // The bytes a write really sends: the first `length` of data, within its size.
    static std::span<const std::uint8_t> Written(const Bytes& data, int length) {
        const std::size_t count =
            length <= 0 ? 0 : std::min(static_cast<std::size_t>(length), data.size());
        return {data.data(), count};
    }

  private:
    std::unique_ptr<platform::BleCentral> inner_;
};

}  // namespace backends
