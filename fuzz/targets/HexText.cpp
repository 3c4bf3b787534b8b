#include <vector>

#include "fuzz/FuzzTargets.h"
#include "protocol/HexText.h"

namespace kelvan::fuzz {

// Any text reads as bytes, and the bytes' hexadecimal form reads back as the same bytes.
void HexText(Bytes data) {
    const std::vector<std::uint8_t> bytes = HexTextToBytes(AsText(data));
    KELVAN_FUZZ_CHECK(bytes.size() <= data.size() / 2 + 1);
    const std::string formatted = FormatHexBytes(bytes);
    KELVAN_FUZZ_CHECK(HexTextToBytes(formatted) == bytes);
    KELVAN_FUZZ_CHECK(FormatHexBytes(HexTextToBytes(formatted)) == formatted);

    // The input itself as a packet: written and read back whole.
    const std::vector<std::uint8_t> raw(data.begin(), data.end());
    const std::string rawText = FormatHexBytes(raw);
    KELVAN_FUZZ_CHECK(rawText.size() == (raw.empty() ? 0 : raw.size() * 3 - 1));
    KELVAN_FUZZ_CHECK(HexTextToBytes(rawText) == raw);
}

}  // namespace kelvan::fuzz
