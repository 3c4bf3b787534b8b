/*
 * Keeps the list of devices a simulated phone can hear and builds the advertising bytes for them.
 * The constructor puts the toy in first, Add appends behind it with the toy mark cleared, and
 * Remove passes over the marked entry, so the front of the list stays the toy. Pointers and
 * references into the list may dangle once a device is added or removed.
 */
#include "sim/Radio.h"

#include <algorithm>
#include <cstdio>

#include "protocol/BLEConstants.h"

namespace sim {

namespace {

namespace ids = kelvan::BLEConstants;

constexpr std::uint8_t kFlagsType = 0x01;
// Two flag bits together: 0x02 for general discoverable and 0x04 for no classic Bluetooth.
constexpr std::uint8_t kGeneralDiscoverableNoClassic = 0x06;
constexpr std::uint8_t kCompleteServiceList128Type = 0x07;
constexpr std::uint8_t kCompleteLocalNameType = 0x09;
// An advertisement holds 31 bytes: the flags take 3, the name's own header 2.
constexpr std::size_t kLongestName = 26;

constexpr std::string_view kDeviceInformationService = "0000180a-0000-1000-8000-00805f9b34fb";
constexpr std::string_view kManufacturerNameCharacteristic = "00002a29-0000-1000-8000-00805f9b34fb";
// A vendor service that is not the toy's.
constexpr std::string_view kOtherService = "27ad1436-25be-42b5-814f-655e38eda5c4";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The UUID's 16 bytes, least significant first as they go on air; nothing for a malformed one.
std::vector<std::uint8_t> UuidBytes(std::string_view uuid) {
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (char c : uuid) {
        if (c == '-') continue;
        const int v = HexValue(c);
        if (v < 0) return {};
        // high holds the first digit of a pair and is -1 between pairs, so "0a" gives 0 * 16 + 10
        // = 10. Dashes are skipped wherever they stand.
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    // A leftover high digit means an odd number of digits, which is malformed even when 16 whole
    // bytes came before it.
    if (bytes.size() != 16 || high >= 0) return {};
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

GattService ToyService() {
    return {std::string(ids::SERVICE_UUID),
            {std::string(ids::SUBSCRIBE_CHARACTERISTIC), std::string(ids::WRITE_CHARACTERISTIC)}};
}

Peripheral Device(std::string address, std::string name, std::vector<GattService> services,
                  bool advertisesToyService) {
    Peripheral device;
    device.address = std::move(address);
    device.name = std::move(name);
    device.services = std::move(services);
    if (advertisesToyService) device.advertisedServices.emplace_back(ids::SERVICE_UUID);
    // Built last because it is derived from the name and the advertised services; changing those
    // fields later does not refresh it.
    device.advertisement = Radio::Advertisement(device.name, device.advertisedServices);
    return device;
}

}  // namespace

Radio::Radio() {
    Peripheral toy = Device(
        std::string(kToyAddress), std::string(ids::DEVICE_NAME),
        {ToyService(),
         {std::string(kDeviceInformationService), {std::string(kManufacturerNameCharacteristic)}}},
        true);
    toy.rssi = -48;
    // Set here and pushed directly, since Add would clear the mark.
    toy.isToy = true;
    devices_.push_back(std::move(toy));
}

void Radio::SetOn(bool on) {
    // Only a change from on to off counts, so switching off twice in a row adds one.
    if (on_ && !on) ++switchOffs_;
    on_ = on;
}

const Peripheral* Radio::Find(std::string_view address) const {
    for (const Peripheral& device : devices_)
        if (device.address == address) return &device;
    return nullptr;
}

std::string Radio::AddTestDevice(TestDevice kind) {
    char address[32];
    // The counter's low byte becomes the last pair in hex: the first device ends in 01, the tenth
    // in 0A. The 01 pair before it keeps these addresses apart from the toy's.
    std::snprintf(address, sizeof address, "C0:4B:E1:70:01:%02X", nextTestDevice_++ & 0xFF);
    const std::string name(ids::DEVICE_NAME);
    switch (kind) {
        case TestDevice::LowerCaseName:
            return Add(Device(address, "kelvan", {ToyService()}, true));
        case TestDevice::NameWithSuffix:
            return Add(Device(address, name + "2", {ToyService()}, true));
        case TestDevice::WithoutWriteCharacteristic:
            return Add(Device(
                address, name,
                {{std::string(ids::SERVICE_UUID), {std::string(ids::SUBSCRIBE_CHARACTERISTIC)}}},
                true));
        case TestDevice::CharacteristicsUnderOtherService:
            // The toy's service is neither offered nor advertised, so only the name and the
            // characteristics match.
            return Add(Device(address, name,
                              {{std::string(kOtherService),
                                {std::string(ids::SUBSCRIBE_CHARACTERISTIC),
                                 std::string(ids::WRITE_CHARACTERISTIC)}}},
                              false));
        case TestDevice::SecondToy: {
            // A full copy, so the services and advertisement bytes match the toy's exactly; only
            // the address, the signal strength and, in Add, the toy mark differ.
            Peripheral second = toy();
            second.address = address;
            second.rssi = -60;
            return Add(std::move(second));
        }
    }
    return {};
}

std::string Radio::Add(Peripheral device) {
    device.isToy = false;
    devices_.push_back(std::move(device));
    return devices_.back().address;
}

void Radio::SetRssi(std::string_view address, int rssi) {
    for (Peripheral& device : devices_)
        if (device.address == address) device.rssi = rssi;
}

void Radio::Remove(std::string_view address) {
    std::erase_if(devices_, [&](const Peripheral& d) { return !d.isToy && d.address == address; });
}

Bytes Radio::Advertisement(std::string_view name, std::span<const std::string> serviceUuids) {
    name = name.substr(0, kLongestName);
    Bytes data{2, kFlagsType, kGeneralDiscoverableNoClassic};
    // The length byte counts the type byte as well as the text, so a six-letter name gives 7. With
    // the flags and one service the whole comes to 3 + 8 + 18 = 29 bytes.
    data.push_back(static_cast<std::uint8_t>(name.size() + 1));
    data.push_back(kCompleteLocalNameType);
    data.insert(data.end(), name.begin(), name.end());
    std::vector<std::uint8_t> services;
    for (const std::string& uuid : serviceUuids) {
        const std::vector<std::uint8_t> bytes = UuidBytes(uuid);
        // A malformed UUID adds no bytes and so drops out; if none is left, the service field is
        // omitted altogether.
        services.insert(services.end(), bytes.begin(), bytes.end());
    }
    if (!services.empty()) {
        data.push_back(static_cast<std::uint8_t>(services.size() + 1));
        data.push_back(kCompleteServiceList128Type);
        data.insert(data.end(), services.begin(), services.end());
    }
    return data;
}

}  // namespace sim
