#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "console/HexCommand.h"
#include "fuzz/FuzzTargets.h"
#include "protocol/HexText.h"

namespace kelvan::fuzz {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

std::string Upper(std::string_view text) {
    std::string upper;
    for (char c : text)
        upper += (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
    return upper;
}

}  // namespace

// A command typed on the console's keypad. It is sent exactly when it is whole bytes of
// hexadecimal digits, and what is sent then is those bytes, each one as typed; a refusal is one
// short line.
void HexCommand(Bytes data) {
    const std::string_view text = AsText(data);
    const auto refusal = HexCommandRefusal(text);
    const bool sendable = !text.empty() && text.size() % 2 == 0 &&
                          text.find_first_not_of(kHexDigits) == std::string_view::npos;
    KELVAN_FUZZ_CHECK(sendable == !refusal.has_value());
    if (refusal) {
        KELVAN_FUZZ_CHECK(!refusal->empty() && refusal->size() < 120);
        KELVAN_FUZZ_CHECK(refusal->find('\n') == std::string::npos);
        return;
    }
    const std::vector<std::uint8_t> bytes = HexTextToBytes(text);
    KELVAN_FUZZ_CHECK(bytes.size() * 2 == text.size());
    std::string typed = FormatHexBytes(bytes);
    std::erase(typed, ' ');
    KELVAN_FUZZ_CHECK(typed == Upper(text));
}

}  // namespace kelvan::fuzz
