#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "platform/BleCentral.h"
#include "platform/BluetoothAdapter.h"

namespace testsupport {

inline const std::string kToyService = "27ad1435-25be-42b5-814f-655e38eda5c4";
inline const std::string kToyNotify = "27ad1382-25be-42b5-814f-655e38eda5c4";
inline const std::string kToyWrite = "27ad1383-25be-42b5-814f-655e38eda5c4";

// A Bluetooth LE plug-in that the test plays by hand: it notes what the link asks of it, with
// the game time where that matters, and lets the test deliver the plug-in's callbacks when it
// chooses, so each rule of the link can be pinned on its own.
class HandPlayedCentral : public platform::BleCentral {
  public:
    explicit HandPlayedCentral(engine::Engine& engine) : engine_(engine) {}

    // How a start request is answered: at once, with Bluetooth off, or not before the test
    // calls AnswerInitialize.
    enum class StartAnswer { Succeed, BluetoothOff, Hold };
    StartAnswer startAnswer = StartAnswer::Succeed;

    struct Write {
        double time;
        Bytes bytes;
    };

    // ---- What the link did
    int initializeCalls = 0;
    int deinitializeCalls = 0;
    int scans = 0;
    int stopScans = 0;
    std::vector<double> scanTimes;
    std::vector<std::string> connects;
    int disconnects = 0;
    std::vector<std::string> disconnectedAddresses;
    std::vector<double> subscribeTimes;
    int unsubscribes = 0;
    std::vector<Write> writes;
    std::vector<std::string> logs;

    // ---- The test plays the plug-in
    void AnswerInitialize() {
        if (auto ok = std::exchange(onInitialized_, nullptr)) ok();
    }
    // A device found by the scan, reported the simple way (address and name).
    void ReportToy(const std::string& address = "C0:FF:EE:00:00:01",
                   const std::string& name = "Kelvan") {
        if (onFound_) onFound_(address, name);
    }
    // The same reported with its advertisement.
    void ReportAdvertisement(const std::string& address, const std::string& name) {
        if (onAdvertisement_) onAdvertisement_(address, name, -50, {});
    }
    void Discover(const std::string& service, const std::string& characteristic) {
        if (onCharacteristic_) onCharacteristic_(address_, service, characteristic);
    }
    // Both characteristics of the toy, under that service.
    void DiscoverToy(const std::string& service = kToyService) {
        Discover(service, kToyNotify);
        Discover(service, kToyWrite);
    }
    void Notify(const Bytes& data) {
        if (onNotification_) onNotification_(address_, kToyNotify, data);
    }
    void Drop() {
        if (onDisconnected_) onDisconnected_(address_);
    }
    void Fail(const std::string& error) {
        if (onError_) onError_(error);
    }

    std::vector<Bytes> WrittenPackets() const {
        std::vector<Bytes> packets;
        for (const auto& w : writes)
            packets.push_back(w.bytes);
        return packets;
    }
    std::vector<double> WriteTimesOf(const Bytes& packet) const {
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
        ++deinitializeCalls;
        if (done) done();
    }
    void ScanForPeripheralsWithServices(const std::vector<std::string>&, FoundCallback onFound,
                                        AdvertisementCallback onAdvertisement, bool,
                                        bool) override {
        ++scans;
        scanTimes.push_back(Now());
        onFound_ = std::move(onFound);
        onAdvertisement_ = std::move(onAdvertisement);
    }
    void StopScan() override { ++stopScans; }
    void ConnectToPeripheral(const std::string& address, AddressCallback onConnected,
                             ServiceCallback, CharacteristicCallback onCharacteristic,
                             AddressCallback onDisconnected) override {
        connects.push_back(address);
        address_ = address;
        onCharacteristic_ = std::move(onCharacteristic);
        onDisconnected_ = std::move(onDisconnected);
        if (onConnected) onConnected(address);
    }
    void DisconnectPeripheral(const std::string& address, AddressCallback done) override {
        ++disconnects;
        disconnectedAddresses.push_back(address);
        if (done) done(address);
    }
    void SubscribeCharacteristic(const std::string&, const std::string&, const std::string&,
                                 NotificationCallback onNotification) override {
        subscribeTimes.push_back(Now());
        onNotification_ = std::move(onNotification);
    }
    void UnSubscribeCharacteristic(const std::string&, const std::string&,
                                   const std::string&) override {
        ++unsubscribes;
        onNotification_ = nullptr;
    }
    void WriteCharacteristic(const std::string&, const std::string&, const std::string&,
                             const Bytes& data, int length, bool, WrittenCallback done) override {
        writes.push_back({Now(), Bytes(data.begin(), data.begin() + length)});
        if (done) done(kToyWrite);
    }
    void Log(const std::string& text) override { logs.push_back(text); }

  private:
    double Now() const { return engine_.time().timeAsDouble; }

    engine::Engine& engine_;
    std::string address_;
    std::function<void()> onInitialized_;
    ErrorCallback onError_;
    FoundCallback onFound_;
    AdvertisementCallback onAdvertisement_;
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

}  // namespace testsupport
