#include "tools/proto/ProtoCommand.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/AsciiText.h"
#include "protocol/BLECodes.h"
#include "protocol/Commands.h"
#include "protocol/HLS.h"
#include "protocol/HexText.h"
#include "protocol/MessageJson.h"
#include "protocol/SequenceTimes.h"
#include "protocol/TextReassembly.h"
#include "protocol/ToyMessages.h"

namespace kelvan {

namespace {

constexpr int kMessageTooShort = 1;
constexpr int kUsageError = 2;
constexpr std::string_view kUsage =
    "usage: kelvan-proto encode OPERATION [ARG...] | hex TEXT | decode HEX | duration ID | hls ID";

using Lines = std::vector<std::string>;

// What a command prints: its lines and exit status, or the one-line reason it failed.
struct Outcome {
    Lines lines;
    std::string error;
    int status = 0;
};

Outcome Fail(std::string error) {
    return {{}, std::move(error)};
}

// How much of an argument an error message shows.
constexpr std::size_t kQuotedLength = 40;

// A byte of an argument as an error message shows it: printable ASCII as it is, else \xNN.
std::string Shown(char c) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\')
        return {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F]};
    return std::string(1, c);
}

// An argument as the user typed it, shown on one line whatever bytes it holds; a long one is
// cut, with its length, so a message stays a line.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text.substr(0, kQuotedLength))
        quoted += Shown(c);
    if (text.size() <= kQuotedLength) return quoted + '"';
    return quoted + "...\" (" + std::to_string(text.size()) + " bytes)";
}

enum class Kind {
    Byte,
    SignedByte,
    Short,
    UShort,
    UInt,
    SequenceType,
    StopSequenceBitOffset,
    SpecialMode,
    Destination,
    Text,
};

struct Range {
    std::int64_t min;
    std::int64_t max;
};

template <class Enum>
constexpr std::int64_t Number(Enum value) {
    return static_cast<std::int64_t>(value);
}

Range RangeOf(Kind kind) {
    using namespace BLECodes;
    switch (kind) {
        case Kind::Byte:
            return {0, 255};
        case Kind::SignedByte:
            return {-128, 127};
        case Kind::Short:
            return {-32768, 32767};
        case Kind::UShort:
            return {0, 65535};
        case Kind::UInt:
            return {0, 4294967295};
        // An enumeration argument is given as a number and must be one of its values.
        case Kind::SequenceType:
            return {Number(SequenceType::MOTOR), Number(SequenceType::MANUAL_MOTOR)};
        case Kind::StopSequenceBitOffset:
            return {Number(StopSequenceBitOffset::HL_SEQUENCE),
                    Number(StopSequenceBitOffset::HEAD_SEEK)};
        case Kind::SpecialMode:
            return {Number(SpecialMode::CHASE), Number(SpecialMode::GUARD_MODE)};
        case Kind::Destination:
            return {Number(BLE_DESTINATION::TOY), Number(BLE_DESTINATION::NORDIC)};
        case Kind::Text:
            break;
    }
    return {0, 0};
}

struct Param {
    std::string_view name;
    Kind kind;
};

// A parsed argument: the number of a numeric parameter, the text of any.
struct Value {
    std::int64_t number = 0;
    std::string_view text;
};

using Values = std::vector<Value>;
using Encoder = Outcome (*)(const Values&);

struct Operation {
    std::string_view name;
    std::vector<Param> params;
    Encoder encode;
    // The last parameter repeats; at least one is needed.
    bool variadic = false;
};

std::uint8_t U8(const Value& v) {
    return static_cast<std::uint8_t>(v.number);
}
std::int8_t I8(const Value& v) {
    return static_cast<std::int8_t>(v.number);
}
std::int16_t I16(const Value& v) {
    return static_cast<std::int16_t>(v.number);
}
std::uint16_t U16(const Value& v) {
    return static_cast<std::uint16_t>(v.number);
}
std::uint32_t U32(const Value& v) {
    return static_cast<std::uint32_t>(v.number);
}
template <class Enum>
Enum As(const Value& v) {
    return static_cast<Enum>(v.number);
}

Outcome Print(const Packet& packet) {
    return {{FormatHexBytes(packet.span())}, {}};
}

Outcome PrintText(std::string_view text, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return Fail(Quoted(text) + " holds no hexadecimal digits");
    return {{FormatHexBytes(bytes)}, {}};
}

constexpr Kind kByte = Kind::Byte;
constexpr Kind kSignedByte = Kind::SignedByte;

std::vector<Operation> Operations() {
    using namespace Commands;
    using BLECodes::BLE_DESTINATION;
    return {
        {"SendKeepalive", {}, [](const Values&) { return Print(SendKeepalive()); }},
        {"RequestBatteryLevel", {}, [](const Values&) { return Print(RequestBatteryLevel()); }},
        {"SendDisconnectMessageToToy",
         {},
         [](const Values&) { return Print(SendDisconnectMessageToToy()); }},
        {"ExitAppMode", {}, [](const Values&) { return Print(ExitAppMode()); }},
        {"AppModeSignal",
         {{"signal", Kind::Short}},
         [](const Values& a) { return Print(AppModeSignal(I16(a[0]))); }},
        {"PowerDownToy",
         {},
         [](const Values&) {
             Outcome outcome;
             for (const Packet& packet : PowerDownToy()) {
                 outcome.lines.push_back(FormatHexBytes(packet.span()));
             }
             return outcome;
         }},
        {"SetRawIMUDataReporting",
         {{"val", kByte}},
         [](const Values& a) { return Print(SetRawIMUDataReporting(U8(a[0]))); }},
        {"RequestGestureState", {}, [](const Values&) { return Print(RequestGestureState()); }},
        {"RequestButtonState", {}, [](const Values&) { return Print(RequestButtonState()); }},
        {"SendAuthenticationRequest",
         {{"request", kByte}, {"authenticationID", Kind::Text}},
         [](const Values& a) {
             const auto bytes = SendAuthenticationRequest(U8(a[0]), a[1].text);
             return Outcome{{FormatHexBytes(bytes)}, {}};
         }},
        {"SetIRStateReporting",
         {{"val", Kind::UShort}},
         [](const Values& a) { return Print(SetIRStateReporting(U16(a[0]))); }},
        {"QuerySpecialModeState",
         {{"mode", Kind::SpecialMode}},
         [](const Values& a) {
             return Print(QuerySpecialModeState(As<BLECodes::SpecialMode>(a[0])));
         }},
        {"RequestChaseModeState", {}, [](const Values&) { return Print(RequestChaseModeState()); }},
        {"TriggerGuardMode", {}, [](const Values&) { return Print(TriggerGuardMode()); }},
        {"ExitGuardMode", {}, [](const Values&) { return Print(ExitGuardMode()); }},
        {"DecrementSqueakLevel", {}, [](const Values&) { return Print(DecrementSqueakLevel()); }},
        {"SetSqueakLevel",
         {{"val", Kind::UShort}},
         [](const Values& a) { return Print(SetSqueakLevel(U16(a[0]))); }},
        {"GetSqueakLevel", {}, [](const Values&) { return Print(GetSqueakLevel()); }},
        {"QueryDrivingSpeed", {}, [](const Values&) { return Print(QueryDrivingSpeed()); }},
        {"QueryDrivingDirection", {}, [](const Values&) { return Print(QueryDrivingDirection()); }},
        {"StartAudioPlaylist",
         {{"val", Kind::UShort}},
         [](const Values& a) { return Print(StartAudioPlaylist(U16(a[0]))); }},
        {"EnqueueSequenceCommand",
         {{"val", Kind::UShort}},
         [](const Values& a) { return Print(EnqueueSequenceCommand(U16(a[0]))); }},
        {"EnqueueNoseToFaceForwardThenStopDriving",
         {},
         [](const Values&) { return Print(EnqueueNoseToFaceForwardThenStopDriving()); }},
        {"EnqueueStopDriving", {}, [](const Values&) { return Print(EnqueueStopDriving()); }},
        {"StopSequenceQueuePlayback",
         {},
         [](const Values&) { return Print(StopSequenceQueuePlayback()); }},
        {"CheckSequenceQueueFreespace",
         {},
         [](const Values&) { return Print(CheckSequenceQueueFreespace()); }},
        {"SetLED",
         {{"led0Index", kByte}, {"led0TargetIntensity", kByte}, {"led0FadeDuration", kByte}},
         [](const Values& a) { return Print(SetLED(U8(a[0]), U8(a[1]), U8(a[2]))); }},
        {"SetLED",
         {{"led0Index", kByte},
          {"led0TargetIntensity", kByte},
          {"led0FadeDuration", kByte},
          {"led1Index", kByte},
          {"led1TargetIntensity", kByte},
          {"led1FadeDuration", kByte}},
         [](const Values& a) {
             return Print(SetLED(U8(a[0]), U8(a[1]), U8(a[2]), U8(a[3]), U8(a[4]), U8(a[5])));
         }},
        {"SetLED",
         {{"led0Index", kByte},
          {"led0TargetIntensity", kByte},
          {"led0FadeDuration", kByte},
          {"led1Index", kByte},
          {"led1TargetIntensity", kByte},
          {"led1FadeDuration", kByte},
          {"led2Index", kByte},
          {"led2TargetIntensity", kByte},
          {"led2FadeDuration", kByte}},
         [](const Values& a) {
             return Print(SetLED(U8(a[0]), U8(a[1]), U8(a[2]), U8(a[3]), U8(a[4]), U8(a[5]),
                                 U8(a[6]), U8(a[7]), U8(a[8])));
         }},
        {"PlaySequence",
         {{"sequenceType", kByte}, {"index", Kind::Short}},
         [](const Values& a) { return Print(PlaySequence(U8(a[0]), I16(a[1]))); }},
        {"StartSequence",
         {{"type", Kind::SequenceType}, {"index", Kind::UShort}},
         [](const Values& a) {
             return Print(StartSequence(As<BLECodes::SequenceType>(a[0]), U16(a[1])));
         }},
        {"StopSequenceAll", {}, [](const Values&) { return Print(StopSequenceAll()); }},
        {"StopSequenceAllExceptAudio",
         {},
         [](const Values&) { return Print(StopSequenceAllExceptAudio()); }},
        {"StopSequenceType",
         {{"offset", Kind::StopSequenceBitOffset}},
         [](const Values& a) {
             return Print(StopSequenceType(As<BLECodes::StopSequenceBitOffset>(a[0])));
         }},
        {"CheckToyVolume", {}, [](const Values&) { return Print(CheckToyVolume()); }},
        {"SetToyVolume",
         {{"volume", kByte}},
         [](const Values& a) { return Print(SetToyVolume(U8(a[0]))); }},
        {"RequestFirmwareVersion",
         {},
         [](const Values&) { return Print(RequestFirmwareVersion()); }},
        {"SetRCDrivingDirection",
         {{"direction", kSignedByte}},
         [](const Values& a) { return Print(SetRCDrivingDirection(I8(a[0]))); }},
        {"SetRCDrivingSpeed",
         {{"speed", kSignedByte}},
         [](const Values& a) { return Print(SetRCDrivingSpeed(I8(a[0]))); }},
        {"SetRCDrivingDistance",
         {{"distance", kSignedByte}},
         [](const Values& a) { return Print(SetRCDrivingDistance(I8(a[0]))); }},
        {"SetRCDrivingSpeedAndDirection",
         {{"speed", kSignedByte}, {"direction", kSignedByte}},
         [](const Values& a) { return Print(SetRCDrivingSpeedAndDirection(I8(a[0]), I8(a[1]))); }},
        {"SetPIDParameters",
         {{"index", kByte}, {"pValue", Kind::UInt}, {"iValue", Kind::UInt}, {"dValue", Kind::UInt}},
         [](const Values& a) {
             return Print(SetPIDParameters(U8(a[0]), U32(a[1]), U32(a[2]), U32(a[3])));
         }},
        {"RequestPIDParameters",
         {{"index", kByte}},
         [](const Values& a) { return Print(RequestPIDParameters(U8(a[0]))); }},
        {"SendString2Toy",
         {{"hexString", Kind::Text}},
         [](const Values& a) { return PrintText(a[0].text, SendString2Toy(a[0].text)); }},
        {"SendString2Toy",
         {{"hexString", Kind::Text}, {"destination", Kind::Destination}},
         [](const Values& a) {
             const auto bytes = SendString2Toy(a[0].text, As<BLE_DESTINATION>(a[1]));
             // The Nordic destination takes nothing, so there is no packet to print.
             if (!bytes) return Outcome{};
             return PrintText(a[0].text, *bytes);
         }},
        {"SendData2Toy",
         {{"data", kByte}},
         [](const Values& a) {
             std::vector<std::uint8_t> bytes;
             for (const Value& v : a)
                 bytes.push_back(U8(v));
             return Outcome{{FormatHexBytes(bytes)}, {}};
         },
         true},
    };
}

std::string Plural(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

// "takes 2 arguments (sequenceType index)", "takes 3, 6 or 9 arguments".
std::string ArityText(const std::vector<const Operation*>& candidates) {
    if (candidates.size() == 1) {
        const Operation& op = *candidates.front();
        std::string text = op.variadic ? std::to_string(op.params.size()) + " or more arguments"
                                       : Plural(op.params.size());
        if (op.params.empty()) return text;
        text += " (";
        for (std::size_t i = 0; i < op.params.size(); ++i) {
            if (i > 0) text += ' ';
            text += op.params[i].name;
        }
        return text + (op.variadic ? "...)" : ")");
    }
    std::string text;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (i > 0) text += (i + 1 == candidates.size()) ? " or " : ", ";
        text += std::to_string(candidates[i]->params.size());
    }
    return text + " arguments";
}

// A decimal integer in the parameter's range, or the reason it is not one.
std::optional<std::string> ParseNumber(std::string_view text, const Param& param, Value& value) {
    std::int64_t number = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    const Range range = RangeOf(param.kind);
    if (ec == std::errc::result_out_of_range) {
        return std::string(param.name) + " " + Quoted(text) + " is out of range " +
               std::to_string(range.min) + ".." + std::to_string(range.max);
    }
    if (ec != std::errc() || ptr != end) {
        return std::string(param.name) + " " + Quoted(text) + " is not a decimal integer";
    }
    if (number < range.min || number > range.max) {
        return std::string(param.name) + " " + std::to_string(number) + " is out of range " +
               std::to_string(range.min) + ".." + std::to_string(range.max);
    }
    value.number = number;
    return std::nullopt;
}

Outcome Encode(std::span<const std::string_view> args) {
    if (args.empty()) return Fail("encode takes an operation name");
    const std::string_view name = args.front();
    const auto operands = args.subspan(1);

    const std::vector<Operation> operations = Operations();
    std::vector<const Operation*> candidates;
    for (const Operation& op : operations) {
        if (op.name == name) candidates.push_back(&op);
    }
    if (candidates.empty()) return Fail("unknown operation " + Quoted(name));

    const Operation* chosen = nullptr;
    for (const Operation* op : candidates) {
        const bool fits = op->variadic ? operands.size() >= op->params.size()
                                       : operands.size() == op->params.size();
        if (fits) chosen = op;
    }
    if (!chosen) {
        return Fail(std::string(name) + " takes " + ArityText(candidates) + ", got " +
                    std::to_string(operands.size()));
    }

    Values values(operands.size());
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const Param& param = chosen->params[std::min(i, chosen->params.size() - 1)];
        values[i].text = operands[i];
        if (param.kind == Kind::Text) continue;
        if (auto error = ParseNumber(operands[i], param, values[i])) {
            return Fail(std::string(name) + ": " + *error);
        }
    }
    return chosen->encode(values);
}

// The one argument of a subcommand that takes a single one.
std::optional<std::string> SingleArgument(std::string_view command, std::string_view what,
                                          std::span<const std::string_view> args) {
    if (args.size() == 1) return std::nullopt;
    return std::string(command) + " takes 1 argument (" + std::string(what) + "), got " +
           std::to_string(args.size());
}

Outcome Hex(std::span<const std::string_view> args) {
    if (auto error = SingleArgument("hex", "text", args)) return Fail(*error);
    return PrintText(args[0], HexTextToBytes(args[0]));
}

std::optional<std::uint8_t> ParseSequenceId(std::string_view command, std::string_view text,
                                            std::string& error) {
    Value value;
    if (auto problem = ParseNumber(text, {"id", Kind::Byte}, value)) {
        error = std::string(command) + ": " + *problem;
        return std::nullopt;
    }
    return U8(value);
}

std::string ShortestText(float value) {
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

Outcome Duration(std::span<const std::string_view> args) {
    if (auto error = SingleArgument("duration", "id", args)) return Fail(*error);
    std::string error;
    const auto id = ParseSequenceId("duration", args[0], error);
    if (!id) return Fail(error);
    return {{ShortestText(SequenceTimes::GetTotalDuration(*id)) + " " +
             ShortestText(SequenceTimes::GetAudioDuration(*id))},
            {}};
}

Outcome Hls(std::span<const std::string_view> args) {
    if (auto error = SingleArgument("hls", "id", args)) return Fail(*error);
    std::string error;
    const auto id = ParseSequenceId("hls", args[0], error);
    if (!id) return Fail(error);
    const auto name = HLSName(*id);
    if (!name) return Fail("hls: no sequence has id " + std::to_string(*id));
    return {{std::string(*name)}, {}};
}

bool IsHexSeparator(char c) {
    return c == ' ' || c == '\t' || c == '-' || c == ':';
}

// Hexadecimal digits with blanks, '-' or ':' between them, after an optional "0x". Any other
// character is more likely a typo than a separator, so it is refused rather than skipped; so is
// a '-' before a digit that follows none ("-1"), which reads as a sign. Nothing when the text
// is hexadecimal, else what to add to the message (maybe nothing).
std::optional<std::string> NotHexText(std::string_view text) {
    std::size_t at = 0;
    if (text.size() >= 2 && text[0] == '0' && AsciiUpper(text[1]) == 'X') at = 2;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        const bool digit = HexDigitValue(c).has_value();
        const bool sign = c == '-' && at + 1 < text.size() && HexDigitValue(text[at + 1]) &&
                          (at == 0 || !HexDigitValue(text[at - 1]));
        if (sign) return "a message has no sign";
        // A cut text may hide the culprit, so it is named.
        if (!digit && !IsHexSeparator(c))
            return text.size() > kQuotedLength
                       ? "'" + Shown(c) + "' at byte " + std::to_string(at + 1)
                       : std::string();
    }
    return std::nullopt;
}

Outcome Decode(std::span<const std::string_view> args) {
    if (auto error = SingleArgument("decode", "HEX", args)) return Fail(*error);
    const std::string_view text = args[0];
    if (const auto why = NotHexText(text))
        return Fail("decode: " + Quoted(text) + " is not hexadecimal text" +
                    (why->empty() ? std::string() : " (" + *why + ")"));
    const std::vector<std::uint8_t> message = HexTextToBytes(text);
    if (message.empty()) return Fail("decode: " + Quoted(text) + " holds no hexadecimal digits");

    const ToyMessageJson decoded = DescribeToyMessage(message);
    if (decoded.tooShort) return Outcome{{decoded.json}, {}, kMessageTooShort};
    return Outcome{{decoded.json}, {}};
}

}  // namespace

int RunProto(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage << '\n';
        return kUsageError;
    }
    const std::string_view command = args.front();
    const auto rest = args.subspan(1);
    Outcome outcome;
    if (command == "encode") {
        outcome = Encode(rest);
    } else if (command == "hex") {
        outcome = Hex(rest);
    } else if (command == "decode") {
        outcome = Decode(rest);
    } else if (command == "duration") {
        outcome = Duration(rest);
    } else if (command == "hls") {
        outcome = Hls(rest);
    } else {
        err << kUsage << '\n';
        return kUsageError;
    }

    if (!outcome.error.empty()) {
        err << "kelvan-proto: " << outcome.error << '\n';
        return kUsageError;
    }
    for (const std::string& line : outcome.lines)
        out << line << '\n';
    return outcome.status;
}

}  // namespace kelvan
