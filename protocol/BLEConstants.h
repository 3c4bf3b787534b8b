#pragma once

#include <cstddef>
#include <string_view>

// The toy's Bluetooth LE identity and the link's timing.
namespace kelvan::BLEConstants {

inline constexpr std::string_view DEVICE_NAME = "Kelvan";
inline constexpr std::string_view SERVICE_UUID = "27ad1435-25be-42b5-814f-655e38eda5c4";
inline constexpr std::string_view SUBSCRIBE_CHARACTERISTIC = "27ad1382-25be-42b5-814f-655e38eda5c4";
inline constexpr std::string_view WRITE_CHARACTERISTIC = "27ad1383-25be-42b5-814f-655e38eda5c4";
inline constexpr std::string_view FULL_UUID_PREFIX = "27ad";
inline constexpr std::string_view FULL_UUID_SUFFIX = "-25be-42b5-814f-655e38eda5c4";

// Seconds.
inline constexpr float KEEPALIVE_TX_INTERVAL = 2.0f;
inline constexpr float BATTERY_LEVEL_INTERVAL = 7.13f;
inline constexpr float SEC_WAIT_FOR_RESPONSE_WHEN_FOCUS_RESUMED = 2.0f;
inline constexpr float SEC_DELAY_BEFORE_START_BLE_AFTER_REGAINING_FOCUS = 3.0f;

// Characters of the phone's identifier that authenticate it with the toy.
inline constexpr std::size_t DEVICE_ID_BYTES_FOR_AUTHENTICATION = 12;

}  // namespace kelvan::BLEConstants
