/*
 * Pins the JSON text that describes traffic in both directions: app commands keep their arguments
 * as raw byte values, while toy messages are decoded into named fields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "protocol/MessageJson.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MessageJson, NamesACommandsOpcodeAndItsArgumentBytes) {
    struct Case {
        Bytes packet;
        const char* json;
    };
    // An opcode without a name appears as a number, and a command without arguments leaves the
    // "arguments" key out.
    const Case cases[] = {
        {{0x17, 0x01, 0xC2, 0x00}, R"({"opcode": "PLAY_SEQUENCE", "arguments": [1, 194, 0]})"},
        {{0x03}, R"({"opcode": "REQUEST_BUTTON_STATE"})"},
        {{0xFE, 0x01}, R"({"opcode": 254, "arguments": [1]})"},
        {{}, R"({"error": "an empty packet"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kelvan::DescribeAppCommand(c.packet), c.json);
}

TEST(MessageJson, DecodesAToyMessageOrSaysItIsTooShort) {
    const auto ended = kelvan::DescribeToyMessage(Bytes{0x17, 0x01, 0xC2, 0x00});
    // After the opcode come the type byte 01 and the id C2 00, low byte first, hence 194.
    EXPECT_EQ(ended.json, R"({"opcode": "SEQUENCE_HAS_ENDED", "type": "HIGH_LEVEL", "ID": 194})");
    EXPECT_FALSE(ended.tooShort);
    const auto cut = kelvan::DescribeToyMessage(Bytes{0x17, 0x01});
    EXPECT_TRUE(cut.tooShort);
    // Only the presence of an error key is required, so its wording may change freely.
    EXPECT_NE(cut.json.find("\"error\""), std::string::npos) << cut.json;
    EXPECT_TRUE(kelvan::DescribeToyMessage(Bytes{}).tooShort);
}

}  // namespace
