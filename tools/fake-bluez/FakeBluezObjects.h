#pragma once

// The objects behind the fake BlueZ's D-Bus face, shared by its two halves: the adapter,
// devices and connections (FakeBluez.cpp) and the GATT services with their data (FakeGatt.cpp).

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

#include "sim/Radio.h"
#include "tools/fake-bluez/FakeBluez.h"

namespace fakebluez {

inline constexpr const char* kAdapterInterface = "org.bluez.Adapter1";
inline constexpr const char* kDeviceInterface = "org.bluez.Device1";
inline constexpr const char* kServiceInterface = "org.bluez.GattService1";
inline constexpr const char* kCharacteristicInterface = "org.bluez.GattCharacteristic1";
inline constexpr const char* kFailed = "org.bluez.Error.Failed";
inline constexpr const char* kNotConnected = "Not connected";
// The ATT MTU the fake's links agree on, shown as each characteristic's MTU.
inline constexpr std::uint16_t kMtu = 185;

using Properties = std::map<std::string, sdbus::Variant>;

struct FakeBluez::Characteristic {
    std::string uuid;
    std::string path;
    std::vector<std::string> flags;
    std::unique_ptr<sdbus::IObject> object;
    bool notifying = false;
    std::vector<std::uint8_t> value;
    int acquiredFd = -1;

    bool Has(const std::string& flag) const;
};

struct FakeBluez::Service {
    std::string uuid;
    std::string path;
    std::unique_ptr<sdbus::IObject> object;
    std::vector<std::unique_ptr<Characteristic>> characteristics;
};

struct FakeBluez::Device {
    sim::Peripheral peripheral;
    std::string path;
    std::unique_ptr<sdbus::IObject> object;
    bool connected = false;
    bool resolved = false;
    Clock::time_point connectedAt;
    std::uint64_t toyLink = 0;
    std::vector<std::unique_ptr<Service>> services;
};

struct FakeBluez::PendingConnect {
    Clock::time_point due;
    std::string path;
    sdbus::Result<> result;
};

struct FakeBluez::PendingNotify {
    Clock::time_point due;
    std::string devicePath;
    std::string characteristicPath;
    sdbus::Result<> result;
};

// A write request that has reached the toy and waits for its write response.
struct FakeBluez::PendingWrite {
    Clock::time_point due;
    std::string devicePath;
    sdbus::Result<> result;
};

}  // namespace fakebluez
