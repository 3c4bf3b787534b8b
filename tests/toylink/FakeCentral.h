#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/BleCentral.h"
#include "platform/BluetoothAdapter.h"

namespace toylinktest {

// A central the test drives by hand: it records what the link asks and lets the test play
// the plug-in's callbacks, so each rule of the link can be pinned on its own.
class FakeCentral : public platform::BleCentral {
  public:
    explicit FakeCentral(engine::Engine& engine) : engine_(engine) {}

    struct Write {
        double time;
        std::vector<std::uint8_t> bytes;
    };

    // What the link did.
    int initializeCalls = 0;
    int deinitializeCalls = 0;
    int scans = 0;
    int stopScans = 0;
    std::vector<std::string> connects;
    int disconnects = 0;
    std::vector<std::string> disconnectedAddresses;
    std::vector<double> subscribeTimes;
    int unsubscribes = 0;
    std::vector<Write> writes;
    std::vector<std::string> logs;

    // How the plug-in answers.
    bool initializeSucceeds = true;

    // The test plays the plug-in.
    void ReportSimple(const std::string& address, const std::string& name) {
        if (onFound_) onFound_(address, name);
    }
    void ReportComplex(const std::string& address, const std::string& name) {
        if (onAdvertisement_) onAdvertisement_(address, name, -50, {});
    }
    void Characteristic(const std::string& service, const std::string& characteristic) {
        if (onCharacteristic_) onCharacteristic_(address_, service, characteristic);
    }
    void Toy(const std::string& service = "27ad1435-25be-42b5-814f-655e38eda5c4") {
        Characteristic(service, "27ad1382-25be-42b5-814f-655e38eda5c4");
        Characteristic(service, "27ad1383-25be-42b5-814f-655e38eda5c4");
    }
    void Notify(const std::vector<std::uint8_t>& data) {
        if (onNotification_)
            onNotification_(address_, "27ad1382-25be-42b5-814f-655e38eda5c4", data);
    }
    void Drop() {
        if (onDisconnected_) onDisconnected_(address_);
    }
    void Fail(const std::string& error) {
        if (onError_) onError_(error);
    }
    std::vector<std::vector<std::uint8_t>> WrittenPackets() const {
        std::vector<std::vector<std::uint8_t>> packets;
        for (const auto& w : writes)
            packets.push_back(w.bytes);
        return packets;
    }
    std::vector<double> WriteTimesOf(std::vector<std::uint8_t> packet) const {
        std::vector<double> times;
        for (const auto& w : writes)
            if (w.bytes == packet) times.push_back(w.time);
        return times;
    }

    void Initialize(bool, bool, std::function<void()> onInitialized,
                    ErrorCallback onError) override {
        ++initializeCalls;
        onError_ = std::move(onError);
        if (initializeSucceeds)
            onInitialized();
        else
            onError_("Bluetooth LE Not Enabled");
    }
    void DeInitialize(std::function<void()> done) override {
        ++deinitializeCalls;
        if (done) done();
    }
    void ScanForPeripheralsWithServices(const std::vector<std::string>&, FoundCallback onFound,
                                        AdvertisementCallback onAdvertisement, bool,
                                        bool) override {
        ++scans;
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
        subscribeTimes.push_back(engine_.time().timeAsDouble);
        onNotification_ = std::move(onNotification);
    }
    void UnSubscribeCharacteristic(const std::string&, const std::string&,
                                   const std::string&) override {
        ++unsubscribes;
        onNotification_ = nullptr;
    }
    void WriteCharacteristic(const std::string&, const std::string&, const std::string&,
                             const Bytes& data, int length, bool, WrittenCallback done) override {
        writes.push_back({engine_.time().timeAsDouble, Bytes(data.begin(), data.begin() + length)});
        if (done) done("27ad1383-25be-42b5-814f-655e38eda5c4");
    }
    void Log(const std::string& text) override { logs.push_back(text); }

  private:
    engine::Engine& engine_;
    std::string address_;
    ErrorCallback onError_;
    FoundCallback onFound_;
    AdvertisementCallback onAdvertisement_;
    CharacteristicCallback onCharacteristic_;
    AddressCallback onDisconnected_;
    NotificationCallback onNotification_;
};

// A Bluetooth switch the test flips.
class FakeAdapter : public platform::BluetoothAdapter {
  public:
    bool enabled = true;
    bool IsBluetoothEnabled() const override { return enabled; }
    void RequestEnable() override { enabled = true; }
};

}  // namespace toylinktest
