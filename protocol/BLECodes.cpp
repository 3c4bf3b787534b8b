#include "protocol/BLECodes.h"

namespace kelvan::BLECodes {

std::optional<std::string_view> OpcodeName(toy2AppOpcodes opcode) {
    switch (opcode) {
#define KELVAN_TOY2APP_OPCODE(name, value) \
    case toy2AppOpcodes::name:             \
        return #name;
#include "protocol/Toy2AppOpcodes.inc"
#undef KELVAN_TOY2APP_OPCODE
    }
    return std::nullopt;
}

std::optional<std::string_view> OpcodeName(App2ToyOpcodes opcode) {
    switch (opcode) {
#define KELVAN_APP2TOY_OPCODE(name, value) \
    case App2ToyOpcodes::name:             \
        return #name;
#include "protocol/App2ToyOpcodes.inc"
#undef KELVAN_APP2TOY_OPCODE
    }
    return std::nullopt;
}

std::optional<std::string_view> EnumName(SequenceType value) {
    switch (value) {
        case SequenceType::MOTOR:
            return "MOTOR";
        case SequenceType::HIGH_LEVEL:
            return "HIGH_LEVEL";
        case SequenceType::AUDIO_CH1:
            return "AUDIO_CH1";
        case SequenceType::AUDIO_CH2:
            return "AUDIO_CH2";
        case SequenceType::MANUAL_HLS:
            return "MANUAL_HLS";
        case SequenceType::MANUAL_MOTOR:
            return "MANUAL_MOTOR";
    }
    return std::nullopt;
}

std::optional<std::string_view> EnumName(SpecialMode value) {
    switch (value) {
        case SpecialMode::CHASE:
            return "CHASE";
        case SpecialMode::HIGH_ALERT:
            return "HIGH_ALERT";
        case SpecialMode::GUARD_MODE:
            return "GUARD_MODE";
    }
    return std::nullopt;
}

std::optional<std::string_view> EnumName(SpecialModeState value) {
    switch (value) {
        case SpecialModeState::STOPPED:
            return "STOPPED";
        case SpecialModeState::STARTED:
            return "STARTED";
    }
    return std::nullopt;
}

std::optional<std::string_view> EnumName(GuardModeAlarmState value) {
    switch (value) {
        case GuardModeAlarmState::COMPLETED:
            return "COMPLETED";
        case GuardModeAlarmState::SOUNDING:
            return "SOUNDING";
    }
    return std::nullopt;
}

}  // namespace kelvan::BLECodes
