#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/Outbox.h"

namespace sim {

struct GattService {
    std::string uuid;
    std::vector<std::string> characteristics;
};

// A device in radio range: how it advertises and the services a connection discovers.
struct Peripheral {
    std::string address;
    std::string name;
    int rssi = -60;
    std::vector<GattService> services;
    std::vector<std::string> advertisedServices;
    Bytes advertisement;  // flags, complete local name, 128-bit service list
    bool isToy = false;
};

// Look-alikes of the toy that a central must not take for it.
enum class TestDevice {
    LowerCaseName,                     // advertises "kelvan"
    NameWithSuffix,                    // advertises "Kelvan2"
    WithoutWriteCharacteristic,        // a "Kelvan" that cannot be written to
    CharacteristicsUnderOtherService,  // a "Kelvan" with the right characteristics elsewhere
    SecondToy,  // another "Kelvan" in every way it advertises and connects, at -60 dBm
};

// The air around the phone: the phone's Bluetooth switch and the devices in range, the toy
// first.
class Radio {
  public:
    static constexpr std::string_view kToyAddress = "C0:4B:E1:70:00:01";

    Radio();

    // The phone's Bluetooth switch.
    bool isOn() const { return on_; }
    void SetOn(bool on);
    // How many times it has been switched off, so a quick off and on is not missed.
    std::uint64_t switchOffs() const { return switchOffs_; }

    const std::vector<Peripheral>& devices() const { return devices_; }
    const Peripheral* Find(std::string_view address) const;
    const Peripheral& toy() const { return devices_.front(); }

    // Brings a device into range; returns its address.
    std::string AddTestDevice(TestDevice kind);
    std::string Add(Peripheral device);
    // The signal strength the phone hears from a device, in dBm.
    void SetRssi(std::string_view address, int rssi);
    // Takes a device out of range; the toy stays.
    void Remove(std::string_view address);

    // Advertising data with the flags, the complete local name (cut to what fits in one
    // advertisement) and the 128-bit services.
    static Bytes Advertisement(std::string_view name, std::span<const std::string> serviceUuids);

  private:
    bool on_ = true;
    std::uint64_t switchOffs_ = 0;
    int nextTestDevice_ = 1;
    std::vector<Peripheral> devices_;
};

}  // namespace sim
