#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "backends/common/ForwardingCentral.h"

namespace kelvan {

// Passes every call to the real central and reports each packet written to the toy, each
// notification received and each failure the central reports, for the scenario trace.
class TracingCentral : public backends::ForwardingCentral {
  public:
    using PacketSeen = std::function<void(std::span<const std::uint8_t>)>;
    using ErrorSeen = std::function<void(const std::string&)>;
    TracingCentral(std::unique_ptr<platform::BleCentral> inner, PacketSeen written,
                   PacketSeen received, ErrorSeen failed = nullptr)
        : ForwardingCentral(std::move(inner)),
          written_(std::move(written)),
          received_(std::move(received)),
          failed_(std::move(failed)) {}

    void Initialize(bool asCentral, bool asPeripheral, std::function<void()> onInitialized,
                    ErrorCallback onError) override {
        ForwardingCentral::Initialize(
            asCentral, asPeripheral, std::move(onInitialized),
            [this, onError = std::move(onError)](const std::string& error) {
                if (failed_) failed_(error);
                if (onError) onError(error);
            });
    }

    void SubscribeCharacteristic(const std::string& address, const std::string& service,
                                 const std::string& characteristic,
                                 NotificationCallback notify) override {
        ForwardingCentral::SubscribeCharacteristic(
            address, service, characteristic,
            [this, notify = std::move(notify)](const std::string& a, const std::string& c,
                                               const Bytes& data) {
                if (received_) received_(data);
                notify(a, c, data);
            });
    }
    void WriteCharacteristic(const std::string& address, const std::string& service,
                             const std::string& characteristic, const Bytes& data, int length,
                             bool withResponse, WrittenCallback done) override {
        if (written_) written_(Written(data, length));
        ForwardingCentral::WriteCharacteristic(address, service, characteristic, data, length,
                                               withResponse, std::move(done));
    }
    // Stops reporting, before whoever listens goes away.
    void StopReporting() {
        written_ = nullptr;
        received_ = nullptr;
        failed_ = nullptr;
    }

  private:
    PacketSeen written_;
    PacketSeen received_;
    ErrorSeen failed_;
};

}  // namespace kelvan
