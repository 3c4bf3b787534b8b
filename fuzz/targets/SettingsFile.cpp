#include <algorithm>
#include <string>

#include "backends/desktop/Crc32.h"
#include "backends/desktop/SettingsFileFormat.h"
#include "fuzz/FuzzTargets.h"

namespace kelvan::fuzz {

namespace {

// Whatever decodes encodes to a file that decodes to the same settings and the same text.
void CheckDecoded(std::string_view text) {
    const backends::DecodedSettings decoded = backends::DecodeSettings(text);
    KELVAN_FUZZ_CHECK(decoded.settings.has_value() == decoded.error.empty());
    if (!decoded.settings) return;
    const std::string encoded = backends::EncodeSettings(*decoded.settings);
    const backends::DecodedSettings again = backends::DecodeSettings(encoded);
    KELVAN_FUZZ_CHECK(again.settings.has_value());
    KELVAN_FUZZ_CHECK(backends::EncodeSettings(*again.settings) == encoded);
    KELVAN_FUZZ_CHECK(again.settings->AllEntries().size() == decoded.settings->AllEntries().size());
}

}  // namespace

// The settings file as read from disk, and the input as the entry lines of a file whose
// header, entry count and checksum are right, so that the entries' reader is reached.
void SettingsFile(Bytes data) {
    const std::string_view input = AsText(data);
    CheckDecoded(input);

    std::string text = "kelvan-settings\t1\n";
    text += input;
    if (!input.empty() && input.back() != '\n') text += '\n';
    const auto lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) +
                       (!input.empty() && input.back() != '\n' ? 1 : 0);
    const std::uint32_t crc = backends::Crc32(text);
    constexpr char kHex[] = "0123456789abcdef";
    std::string crcText(8, '0');
    for (int i = 0; i < 8; ++i)
        crcText[static_cast<std::size_t>(i)] = kHex[(crc >> (28 - 4 * i)) & 0xf];
    text += "end\t" + std::to_string(lines) + "\t" + crcText + "\n";
    CheckDecoded(text);
}

}  // namespace kelvan::fuzz
