#include "backends/desktop/SettingsFileFormat.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <system_error>
#include <type_traits>
#include <variant>

#include "backends/desktop/Crc32.h"

namespace backends {

namespace {

constexpr std::string_view kHeaderName = "kelvan-settings";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kTrailerName = "end";
constexpr char kSeparator = '\t';
constexpr std::string_view kHexDigits = "0123456789abcdef";

bool IsPlain(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7e && byte != '\\';
}

void AppendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsPlain(byte)) {
            out += c;
            continue;
        }
        out += '\\';
        switch (c) {
            case '\\':
                out += '\\';
                break;
            case '\t':
                out += 't';
                break;
            case '\n':
                out += 'n';
                break;
            case '\r':
                out += 'r';
                break;
            default:
                out += 'x';
                out += kHexDigits[byte >> 4];
                out += kHexDigits[byte & 0x0f];
                break;
        }
    }
}

template <typename Number>
void AppendNumber(std::string& out, Number value) {
    std::array<char, 64> buffer{};
    // Without a format, to_chars writes the shortest text that reads back as the same value.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendValue(std::string& out, const std::string& value) {
    AppendEscaped(out, value);
}
void AppendValue(std::string& out, int value) {
    AppendNumber(out, value);
}
void AppendValue(std::string& out, float value) {
    AppendNumber(out, value);
}

// Each entry's type letter, by the index of its SettingsValue alternative.
constexpr char kTypeLetters[] = {'s', 'i', 'f'};
static_assert(std::is_same_v<std::variant_alternative_t<0, SettingsValue>, std::string> &&
              std::is_same_v<std::variant_alternative_t<1, SettingsValue>, int> &&
              std::is_same_v<std::variant_alternative_t<2, SettingsValue>, float>);

std::string Hex8(std::uint32_t value) {
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kHexDigits[value & 0xf];
    return text;
}

int HexValue(char c) {
    const auto pos = kHexDigits.find(c);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// Why field is not an escaped byte string, or an empty optional and the bytes in out.
std::optional<std::string> Unescape(std::string_view field, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto byte = static_cast<unsigned char>(field[i]);
        if (IsPlain(byte)) {
            out += field[i];
            continue;
        }
        if (byte != '\\') return "unexpected byte " + Hex8(byte).substr(6);
        if (++i == field.size()) return std::string("escape at the end of a field");
        switch (field[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                const int high = i + 1 < field.size() ? HexValue(field[i + 1]) : -1;
                const int low = i + 2 < field.size() ? HexValue(field[i + 2]) : -1;
                if (high < 0 || low < 0) return std::string("bad \\x escape");
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return std::string("unknown escape");
        }
    }
    return std::nullopt;
}

// The whole of text as a number, or nothing: no sign prefix, spaces or trailing bytes.
template <typename Number, typename... Format>
std::optional<Number> ParseNumber(std::string_view text, Format... format) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, format...);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

// The line cut at each separator if that gives exactly Count fields; stops early, so a line of
// separators costs no more than Count fields.
template <std::size_t Count>
std::optional<std::array<std::string_view, Count>> SplitFields(std::string_view line) {
    std::array<std::string_view, Count> fields;
    for (std::size_t i = 0; i < Count; ++i) {
        const auto pos = line.find(kSeparator);
        const bool last = i + 1 == Count;
        if ((pos == std::string_view::npos) != last) return std::nullopt;
        fields[i] = line.substr(0, pos);
        if (!last) line.remove_prefix(pos + 1);
    }
    return fields;
}

DecodedSettings Failure(std::string error) {
    return {std::nullopt, std::move(error)};
}

DecodedSettings LineFailure(std::size_t lineNumber, std::string_view error) {
    return Failure("line " + std::to_string(lineNumber) + ": " + std::string(error));
}

// The entry in line added to settings, or why it cannot be.
std::optional<std::string> DecodeEntry(std::string_view line, SettingsMap& settings) {
    const auto fields = SplitFields<3>(line);
    if (!fields) return std::string("expected a type, a key and a value");
    const auto [type, escapedKey, value] = *fields;
    std::string key;
    if (auto error = Unescape(escapedKey, key)) return "key: " + *error;
    if (settings.HasKey(key)) return std::string("the key appears twice");
    if (type == "s") {
        std::string text;
        if (auto error = Unescape(value, text)) return "value: " + *error;
        settings.Set(key, std::move(text));
    } else if (type == "i") {
        const auto number = ParseNumber<int>(value);
        if (!number) return std::string("bad integer");
        settings.Set(key, *number);
    } else if (type == "f") {
        const auto number = ParseNumber<float>(value);
        if (!number) return std::string("bad float");
        settings.Set(key, *number);
    } else {
        return std::string("unknown type");
    }
    return std::nullopt;
}

}  // namespace

std::string EncodeSettings(const SettingsMap& settings) {
    std::string text;
    text.append(kHeaderName).append(1, kSeparator).append(kVersion).append(1, '\n');
    for (const auto& [key, value] : settings.AllEntries()) {
        text += kTypeLetters[value.index()];
        text += kSeparator;
        AppendEscaped(text, key);
        text += kSeparator;
        std::visit([&text](const auto& v) { AppendValue(text, v); }, value);
        text += '\n';
    }
    const std::uint32_t crc = Crc32(text);
    text.append(kTrailerName).append(1, kSeparator);
    AppendNumber(text, settings.AllEntries().size());
    text.append(1, kSeparator).append(Hex8(crc)).append(1, '\n');
    return text;
}

DecodedSettings DecodeSettings(std::string_view text) {
    if (text.empty()) return Failure("the file is empty");
    if (text.size() > kMaxSettingsFileBytes) return Failure("the file is too large");

    const auto headerEnd = text.find('\n');
    const std::string_view header = text.substr(0, headerEnd);
    const auto headerFields = SplitFields<2>(header);
    if (!headerFields || (*headerFields)[0] != kHeaderName)
        return LineFailure(1, "not a settings file header");
    if ((*headerFields)[1] != kVersion) return LineFailure(1, "unsupported format version");

    // The trailer is the last line; a file cut short has none, or one with the wrong sum.
    if (text.back() != '\n') return Failure("truncated: the last line is incomplete");
    const std::string_view body = text.substr(0, text.size() - 1);
    const auto trailerStart = body.rfind('\n') + 1;
    if (trailerStart == 0) return Failure("truncated: no trailer");
    const auto trailer = SplitFields<3>(body.substr(trailerStart));
    if (!trailer || (*trailer)[0] != kTrailerName) return Failure("truncated: no trailer");
    const auto [name, countText, crcText] = *trailer;
    const auto count = ParseNumber<std::size_t>(countText);
    const auto crc = ParseNumber<std::uint32_t>(crcText, 16);
    if (!count || !crc || crcText.size() != 8) return Failure("bad trailer");
    if (Hex8(*crc) != crcText || *crc != Crc32(text.substr(0, trailerStart)))
        return Failure("checksum mismatch");

    SettingsMap settings;
    std::string_view entries = text.substr(headerEnd + 1, trailerStart - headerEnd - 1);
    std::size_t lineNumber = 1;
    while (!entries.empty()) {
        ++lineNumber;
        const auto end = entries.find('\n');
        if (auto error = DecodeEntry(entries.substr(0, end), settings))
            return LineFailure(lineNumber, *error);
        entries.remove_prefix(end + 1);
    }
    if (settings.AllEntries().size() != *count) return Failure("wrong entry count in the trailer");
    return {std::move(settings), {}};
}

}  // namespace backends
