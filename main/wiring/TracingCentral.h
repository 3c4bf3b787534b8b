#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/BleCentral.h"

namespace kelvan {

// Passes every call to the real central and reports each packet written to the toy and each
// notification received, for the scenario trace.
class TracingCentral : public platform::BleCentral {
  public:
    using PacketSeen = std::function<void(std::span<const std::uint8_t>)>;
    TracingCentral(std::unique_ptr<platform::BleCentral> inner, PacketSeen written,
                   PacketSeen received)
        : inner_(std::move(inner)), written_(std::move(written)), received_(std::move(received)) {}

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
        inner_->SubscribeCharacteristic(
            address, service, characteristic,
            [this, notify = std::move(notify)](const std::string& a, const std::string& c,
                                               const Bytes& data) {
                if (received_) received_(data);
                notify(a, c, data);
            });
    }
    void UnSubscribeCharacteristic(const std::string& address, const std::string& service,
                                   const std::string& characteristic) override {
        inner_->UnSubscribeCharacteristic(address, service, characteristic);
    }
    void WriteCharacteristic(const std::string& address, const std::string& service,
                             const std::string& characteristic, const Bytes& data, int length,
                             bool withResponse, WrittenCallback done) override {
        const auto count =
            static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(data.size())));
        if (written_) written_(std::span<const std::uint8_t>(data.data(), count));
        inner_->WriteCharacteristic(address, service, characteristic, data, length, withResponse,
                                    std::move(done));
    }
    void Log(const std::string& text) override { inner_->Log(text); }
    // Stops reporting, before whoever listens goes away.
    void StopReporting() {
        written_ = nullptr;
        received_ = nullptr;
    }

  private:
    std::unique_ptr<platform::BleCentral> inner_;
    PacketSeen written_;
    PacketSeen received_;
};

}  // namespace kelvan
