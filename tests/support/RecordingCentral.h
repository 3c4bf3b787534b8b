#pragma once

#include <memory>
#include <vector>

#include "backends/common/ForwardingCentral.h"
#include "engine/Engine.h"

namespace testsupport {

// Passes every call on to a real central and notes, with the game time, each packet written
// and each scan started, so tests can check what the app sent and when.
class RecordingCentral : public backends::ForwardingCentral {
  public:
    RecordingCentral(engine::Engine& engine, std::unique_ptr<platform::BleCentral> inner)
        : ForwardingCentral(std::move(inner)), engine_(engine) {}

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

    void ScanForPeripheralsWithServices(const std::vector<std::string>& services,
                                        FoundCallback found, AdvertisementCallback advertised,
                                        bool clear, bool all) override {
        scanTimes.push_back(Now());
        ForwardingCentral::ScanForPeripheralsWithServices(services, std::move(found),
                                                          std::move(advertised), clear, all);
    }
    void WriteCharacteristic(const std::string& address, const std::string& service,
                             const std::string& characteristic, const Bytes& data, int length,
                             bool withResponse, WrittenCallback done) override {
        const auto sent = Written(data, length);
        writes.push_back({Now(), Bytes(sent.begin(), sent.end())});
        ForwardingCentral::WriteCharacteristic(address, service, characteristic, data, length,
                                               withResponse, std::move(done));
    }

  private:
    double Now() const { return engine_.time().timeAsDouble; }
    engine::Engine& engine_;
};

}  // namespace testsupport
