#include "protocol/MessageJson.h"

#include <optional>
#include <string_view>
#include <variant>

#include "protocol/AsciiText.h"
#include "protocol/BLECodes.h"
#include "protocol/TextReassembly.h"
#include "protocol/ToyMessages.h"

namespace kelvan {

namespace {

template <class Enum>
constexpr std::int64_t Number(Enum value) {
    return static_cast<std::int64_t>(value);
}

// One JSON object on one line, members in the order they are added.
class JsonLine {
  public:
    JsonLine& Text(std::string_view key, std::string_view value) {
        Key(key);
        AppendString(value);
        return *this;
    }
    JsonLine& Number(std::string_view key, std::int64_t value) {
        Key(key);
        text_ += std::to_string(value);
        return *this;
    }
    JsonLine& Bool(std::string_view key, bool value) {
        Key(key);
        text_ += value ? "true" : "false";
        return *this;
    }
    JsonLine& Numbers(std::string_view key, std::span<const std::uint8_t> values) {
        Key(key);
        text_ += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) text_ += ", ";
            text_ += std::to_string(values[i]);
        }
        text_ += ']';
        return *this;
    }
    // An enumeration by its name, or by its number when the value has none.
    JsonLine& Named(std::string_view key, std::optional<std::string_view> name,
                    std::int64_t number) {
        return name ? Text(key, *name) : Number(key, number);
    }

    std::string Finish() const { return text_ + '}'; }

  private:
    void Key(std::string_view key) {
        if (text_.size() > 1) text_ += ", ";
        AppendString(key);
        text_ += ": ";
    }

    // Anything outside printable ASCII is escaped, so the line stays one valid line.
    void AppendString(std::string_view value) {
        constexpr std::string_view kDigits = "0123456789ABCDEF";
        text_ += '"';
        for (const char c : value) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                text_ += '\\';
                text_ += c;
            } else if (byte < 0x20 || byte >= 0x7F) {
                text_ += "\\u00";
                text_ += kDigits[byte >> 4];
                text_ += kDigits[byte & 0x0F];
            } else {
                text_ += c;
            }
        }
        text_ += '"';
    }

    std::string text_ = "{";
};

namespace messages = ToyMessages;

template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

template <class Enum>
JsonLine& NamedEnum(JsonLine& json, std::string_view key, Enum value) {
    return json.Named(key, BLECodes::EnumName(value), Number(value));
}

// The decoded values of each message, named after the arguments of the link's events.
void Members(JsonLine& json, const messages::RawImuData& m, std::span<const std::uint8_t>) {
    json.Number("dataTimeSTamp", m.dataTimeSTamp)
        .Number("accelX", m.accelX)
        .Number("accelY", m.accelY)
        .Number("accelZ", m.accelZ)
        .Number("gyroX", m.gyroX)
        .Number("gyroY", m.gyroY)
        .Number("gyroZ", m.gyroZ);
}
// The gesture event hands over the whole message.
void Members(JsonLine& json, const messages::GestureState& m,
             std::span<const std::uint8_t> message) {
    json.Numbers("data", message).Number("gesture", m.CurrentGesture());
}
void Members(JsonLine& json, const messages::ButtonState& m, std::span<const std::uint8_t>) {
    json.Number("state", m.state).Bool("docked", m.docked());
}
void Members(JsonLine& json, const messages::AuthenticationStatus& m,
             std::span<const std::uint8_t>) {
    json.Number("status", m.status);
}
void Members(JsonLine& json, const messages::IRState& m, std::span<const std::uint8_t>) {
    json.Bool("left", m.left()).Bool("right", m.right());
}
void Members(JsonLine& json, const messages::SpecialModeReporting& m,
             std::span<const std::uint8_t>) {
    NamedEnum(json, "mode", m.mode);
    NamedEnum(json, "state", m.state);
}
void Members(JsonLine& json, const messages::BallButtonPressed& m, std::span<const std::uint8_t>) {
    json.Number("state", m.state);
}
void Members(JsonLine& json, const messages::SqueakLevel& m, std::span<const std::uint8_t>) {
    json.Number("level", m.level);
}
void Members(JsonLine& json, const messages::DrivingSpeed& m, std::span<const std::uint8_t>) {
    json.Number("speed", m.speed);
}
void Members(JsonLine& json, const messages::DrivingDirection& m, std::span<const std::uint8_t>) {
    json.Number("direction", m.direction);
}
// No event carries the free space, so it keeps the message's own name.
void Members(JsonLine& json, const messages::SequenceQueueFreespace& m,
             std::span<const std::uint8_t>) {
    json.Number("freeSpace", m.freeSpace);
}
void Members(JsonLine& json, const messages::SequenceHasEnded& m, std::span<const std::uint8_t>) {
    NamedEnum(json, "type", m.type).Number("ID", m.id);
}
void Members(JsonLine& json, const messages::ToyVolume& m, std::span<const std::uint8_t>) {
    json.Number("data", m.volume);
}
void Members(JsonLine& json, const messages::BatteryLevel& m, std::span<const std::uint8_t>) {
    json.Number("data", m.level);
}
void Members(JsonLine& json, const messages::FirmwareVersion& m, std::span<const std::uint8_t>) {
    json.Number("data", m.version);
}
void Members(JsonLine& json, const messages::GuardModeAlarm& m, std::span<const std::uint8_t>) {
    NamedEnum(json, "state", m.state);
}
void Members(JsonLine& json, const messages::AppModeSignal& m, std::span<const std::uint8_t>) {
    json.Number("data", m.signal);
}
void Members(JsonLine& json, const messages::TextChunk& m, std::span<const std::uint8_t>) {
    json.Text("text", AsciiText(m.bytes));
}
void Members(JsonLine& json, const messages::PIDParameters& m, std::span<const std::uint8_t>) {
    json.Number("pidIndex", m.index)
        .Number("PValue", m.PValue)
        .Number("IValue", m.IValue)
        .Number("DValue", m.DValue);
}
void Members(JsonLine&, const messages::Undecoded&, std::span<const std::uint8_t>) {}

std::string TooShortText(const messages::TooShort& m) {
    const auto name = BLECodes::OpcodeName(static_cast<BLECodes::toy2AppOpcodes>(m.opcode));
    const std::string opcode = name ? std::string(*name) : std::to_string(m.opcode);
    return opcode + " needs " + std::to_string(m.expected) +
           (m.expected == 1 ? " byte, got " : " bytes, got ") + std::to_string(m.length);
}

}  // namespace

ToyMessageJson DescribeToyMessage(std::span<const std::uint8_t> message) {
    if (message.empty()) return {JsonLine().Text("error", "an empty message").Finish(), true};
    return std::visit(
        Overloaded{
            [](const messages::TooShort& m) {
                return ToyMessageJson{JsonLine().Text("error", TooShortText(m)).Finish(), true};
            },
            [&](const auto& m) {
                JsonLine json;
                json.Named("opcode",
                           BLECodes::OpcodeName(static_cast<BLECodes::toy2AppOpcodes>(message[0])),
                           message[0]);
                Members(json, m, message);
                return ToyMessageJson{json.Finish(), false};
            }},
        messages::Parse(message));
}

std::string DescribeAppCommand(std::span<const std::uint8_t> packet) {
    JsonLine json;
    if (packet.empty()) return json.Text("error", "an empty packet").Finish();
    json.Named("opcode", BLECodes::OpcodeName(static_cast<BLECodes::App2ToyOpcodes>(packet[0])),
               packet[0]);
    if (packet.size() > 1) json.Numbers("arguments", packet.subspan(1));
    return json.Finish();
}

}  // namespace kelvan
