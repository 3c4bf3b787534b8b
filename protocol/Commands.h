#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "protocol/BLECodes.h"
#include "protocol/Packet.h"

// The command packets to the toy, one builder per command; sending them is the link's job.
namespace kelvan::Commands {

// App mode and power.
Packet SendKeepalive();
Packet SendDisconnectMessageToToy();
Packet ExitAppMode();
Packet AppModeSignal(std::int16_t signal);
// The keep-alive, then the power-down signal.
std::array<Packet, 2> PowerDownToy();

// Queries and reporting.
Packet RequestBatteryLevel();
Packet SetRawIMUDataReporting(std::uint8_t val);
Packet RequestGestureState();
Packet RequestButtonState();
Packet SetIRStateReporting(std::uint16_t val);
Packet QuerySpecialModeState(BLECodes::SpecialMode mode);
Packet RequestChaseModeState();
Packet QueryDrivingSpeed();
Packet QueryDrivingDirection();
Packet CheckSequenceQueueFreespace();
Packet CheckToyVolume();
Packet RequestFirmwareVersion();
Packet RequestPIDParameters(std::uint8_t index);

// The request followed by the authentication id's hexadecimal digits, two per byte.
std::vector<std::uint8_t> SendAuthenticationRequest(std::uint8_t request,
                                                    std::string_view authenticationID);

// Guard mode and the squeaky wheel.
Packet TriggerGuardMode();
Packet ExitGuardMode();
Packet DecrementSqueakLevel();
Packet SetSqueakLevel(std::uint16_t val);
Packet GetSqueakLevel();

// Sequences, playlists and the sequence queue.
Packet StartAudioPlaylist(std::uint16_t val);
Packet EnqueueSequenceCommand(std::uint16_t val);
Packet EnqueueNoseToFaceForwardThenStopDriving();
Packet EnqueueStopDriving();
Packet StopSequenceQueuePlayback();
Packet PlaySequence(std::uint8_t sequenceType, std::int16_t index);
Packet StartSequence(BLECodes::SequenceType type, std::uint16_t index);
Packet StopSequenceAll();
Packet StopSequenceAllExceptAudio();
// An offset beyond the mask's eight bits stops nothing.
Packet StopSequenceType(BLECodes::StopSequenceBitOffset offset);

// Lights, sound and motors.
Packet SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
              std::uint8_t led0FadeDuration);
Packet SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
              std::uint8_t led0FadeDuration, std::uint8_t led1Index,
              std::uint8_t led1TargetIntensity, std::uint8_t led1FadeDuration);
Packet SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
              std::uint8_t led0FadeDuration, std::uint8_t led1Index,
              std::uint8_t led1TargetIntensity, std::uint8_t led1FadeDuration,
              std::uint8_t led2Index, std::uint8_t led2TargetIntensity,
              std::uint8_t led2FadeDuration);
Packet SetToyVolume(std::uint8_t volume);
Packet SetRCDrivingDirection(std::int8_t direction);
Packet SetRCDrivingSpeed(std::int8_t speed);
Packet SetRCDrivingDistance(std::int8_t distance);
Packet SetRCDrivingSpeedAndDirection(std::int8_t speed, std::int8_t direction);
Packet SetPIDParameters(std::uint8_t index, std::uint32_t pValue, std::uint32_t iValue,
                        std::uint32_t dValue);

// A packet given as hexadecimal text; nothing goes to the Nordic destination.
std::vector<std::uint8_t> SendString2Toy(std::string_view hexString);
std::optional<std::vector<std::uint8_t>> SendString2Toy(std::string_view hexString,
                                                        BLECodes::BLE_DESTINATION destination);

}  // namespace kelvan::Commands
