#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "platform/BleCentral.h"
#include "platform/BluetoothAdapter.h"

namespace pairingtest {

using Packet = std::vector<std::uint8_t>;

inline const std::string kServiceUUID = "27ad1435-25be-42b5-814f-655e38eda5c4";
inline const std::string kNotifyUUID = "27ad1382-25be-42b5-814f-655e38eda5c4";
inline const std::string kWriteUUID = "27ad1383-25be-42b5-814f-655e38eda5c4";

// A Bluetooth LE plug-in that the test plays by hand: it notes what the link asks of it and
// lets the test deliver the plug-in's callbacks when it chooses.
class HandPlayedCentral : public platform::BleCentral {
  public:
    explicit HandPlayedCentral(engine::Engine& engine) : engine_(engine) {}

    // How a start request is answered: at once, with Bluetooth off, or not before the test
    // calls AnswerInitialize.
    enum class StartAnswer { Succeed, BluetoothOff, Hold };
    StartAnswer startAnswer = StartAnswer::Succeed;

    struct Write {
        double time;
        Packet bytes;
    };
    int initializeCalls = 0;
    int scans = 0;
    int stopScans = 0;
    std::vector<double> scanTimes;
    std::vector<std::string> disconnects;
    std::vector<Write> writes;
    std::vector<std::string> logs;

    // ---- The test plays the plug-in
    void AnswerInitialize() {
        if (auto ok = std::exchange(onInitialized_, nullptr)) ok();
    }
    void ReportToy(const std::string& address = "C0:FF:EE:00:00:01") {
        if (onFound_) onFound_(address, "Kelvan");
    }
    // Both characteristics of the toy's service.
    void DiscoverToy() {
        if (!onCharacteristic_) return;
        onCharacteristic_(address_, kServiceUUID, kNotifyUUID);
        onCharacteristic_(address_, kServiceUUID, kWriteUUID);
    }
    void Notify(const Packet& data) {
        if (onNotification_) onNotification_(address_, kNotifyUUID, data);
    }
    void Drop() {
        if (onDisconnected_) onDisconnected_(address_);
    }

    std::vector<double> WriteTimesOf(const Packet& packet) const {
        std::vector<double> times;
        for (const auto& w : writes)
            if (w.bytes == packet) times.push_back(w.time);
        return times;
    }

    // ---- The plug-in's operations
    void Initialize(bool, bool, std::function<void()> onInitialized,
                    ErrorCallback onError) override {
        ++initializeCalls;
        onError_ = std::move(onError);
        switch (startAnswer) {
            case StartAnswer::Succeed:
                onInitialized();
                break;
            case StartAnswer::BluetoothOff:
                onError_("Bluetooth LE Not Enabled");
                break;
            case StartAnswer::Hold:
                onInitialized_ = std::move(onInitialized);
                break;
        }
    }
    void DeInitialize(std::function<void()> done) override {
        if (done) done();
    }
    void ScanForPeripheralsWithServices(const std::vector<std::string>&, FoundCallback onFound,
                                        AdvertisementCallback, bool, bool) override {
        ++scans;
        scanTimes.push_back(Now());
        onFound_ = std::move(onFound);
    }
    void StopScan() override { ++stopScans; }
    void ConnectToPeripheral(const std::string& address, AddressCallback onConnected,
                             ServiceCallback, CharacteristicCallback onCharacteristic,
                             AddressCallback onDisconnected) override {
        address_ = address;
        onCharacteristic_ = std::move(onCharacteristic);
        onDisconnected_ = std::move(onDisconnected);
        if (onConnected) onConnected(address);
    }
    void DisconnectPeripheral(const std::string& address, AddressCallback done) override {
        disconnects.push_back(address);
        if (done) done(address);
    }
    void SubscribeCharacteristic(const std::string&, const std::string&, const std::string&,
                                 NotificationCallback onNotification) override {
        onNotification_ = std::move(onNotification);
    }
    void UnSubscribeCharacteristic(const std::string&, const std::string&,
                                   const std::string&) override {
        onNotification_ = nullptr;
    }
    void WriteCharacteristic(const std::string&, const std::string&, const std::string&,
                             const Bytes& data, int length, bool, WrittenCallback) override {
        writes.push_back({Now(), Packet(data.begin(), data.begin() + length)});
    }
    void Log(const std::string& text) override { logs.push_back(text); }

  private:
    double Now() const { return engine_.time().timeAsDouble; }

    engine::Engine& engine_;
    std::string address_;
    std::function<void()> onInitialized_;
    ErrorCallback onError_;
    FoundCallback onFound_;
    CharacteristicCallback onCharacteristic_;
    AddressCallback onDisconnected_;
    NotificationCallback onNotification_;
};

// The phone's Bluetooth switch, flipped by the test; asking to enable it switches it on.
class HandFlippedAdapter : public platform::BluetoothAdapter {
  public:
    bool enabled = true;
    int enableRequests = 0;
    bool IsBluetoothEnabled() const override { return enabled; }
    void RequestEnable() override {
        ++enableRequests;
        enabled = true;
    }
};

}  // namespace pairingtest
