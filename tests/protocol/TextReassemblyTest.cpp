/*
 * Feeds chunks to TextReassembly and checks when a finished text comes out. Add appends a chunk to
 * the buffer of its kind (debug, log or error) and returns the text, without its final zero, once
 * a chunk ends in zero; until then it returns nullopt. A buffer that outgrows kMaxBufferBytes with
 * no ending zero is discarded, which droppedOverlong reports. Bytes above 127 come out as question
 * marks, as AsciiText also does.
 */
#include "protocol/TextReassembly.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "protocol/HexText.h"

namespace kelvan {
namespace {

using BLECodes::toy2AppOpcodes;
using namespace std::string_literals;

// Feeds whole text messages as the toy sends them: the opcode names the kind.
class TextReassemblyTest : public testing::Test {
  protected:
    // The first byte becomes the kind and the rest the chunk, so "52" alone feeds an empty chunk;
    // text without any digits would make at(0) throw. The message dies when the call returns, so a
    // text spread over several chunks comes out right only if Add keeps its own copy of the bytes.
    std::optional<std::string> Feed(std::string_view hex) {
        const std::vector<std::uint8_t> message = HexTextToBytes(hex);
        return texts.Add(static_cast<toy2AppOpcodes>(message.at(0)), std::span(message).subspan(1));
    }

    std::optional<std::string> FeedRepeated(toy2AppOpcodes kind, std::uint8_t byte,
                                            std::size_t count) {
        const std::vector<std::uint8_t> chunk(count, byte);
        return texts.Add(kind, chunk);
    }

    // GoogleTest builds a new fixture for each test, so the buffers start empty every time.
    TextReassembly texts;
};

TEST_F(TextReassemblyTest, TextIsGivenOnceItsZeroArrives) {
    EXPECT_EQ(Feed("52 68"), std::nullopt);
    EXPECT_EQ(Feed("52 69 00"), "hi");
}

TEST_F(TextReassemblyTest, WholeTextInOneChunkIsGivenAtOnce) {
    EXPECT_EQ(Feed("53 4F 4B 00"), "OK");
}

TEST_F(TextReassemblyTest, DebugChunkInBetweenDoesNotDisturbLogText) {
    // 0x51 is a debug chunk, 0x52 a log chunk and 0x53 an error chunk; each kind fills its own
    // buffer.
    EXPECT_EQ(Feed("52 68"), std::nullopt);
    EXPECT_EQ(Feed("51 41"), std::nullopt);
    EXPECT_EQ(Feed("52 69 00"), "hi");
    EXPECT_EQ(Feed("51 42 00"), "AB");
}

TEST_F(TextReassemblyTest, ThreeKindsNeverMix) {
    EXPECT_EQ(Feed("51 64"), std::nullopt);
    EXPECT_EQ(Feed("52 6C"), std::nullopt);
    EXPECT_EQ(Feed("53 65"), std::nullopt);
    EXPECT_EQ(Feed("53 00"), "e");
    EXPECT_EQ(Feed("51 00"), "d");
    EXPECT_EQ(Feed("52 00"), "l");
}

TEST_F(TextReassemblyTest, FinishedTextLeavesNothingBehind) {
    EXPECT_EQ(Feed("52 68 69 00"), "hi");
    EXPECT_EQ(Feed("52 6A 00"), "j");
}

TEST_F(TextReassemblyTest, EmptyChunkChangesNothing) {
    // An opcode without payload has no last byte to examine, so it must neither end a text nor
    // clear one.
    EXPECT_EQ(Feed("52"), std::nullopt);
    EXPECT_EQ(Feed("52 68"), std::nullopt);
    EXPECT_EQ(Feed("52"), std::nullopt);
    EXPECT_EQ(Feed("52 00"), "h");
}

TEST_F(TextReassemblyTest, LoneZeroIsAnEmptyText) {
    EXPECT_EQ(Feed("51 00"), "");
}

TEST_F(TextReassemblyTest, ZeroInsideTheBufferDoesNotEndTheText) {
    EXPECT_EQ(Feed("52 61 00 62"), std::nullopt);
    // The s suffix keeps the zero in the expected string; a plain literal would be cut to "a".
    EXPECT_EQ(Feed("52 00"), "a\0b"s);
}

TEST_F(TextReassemblyTest, BytesAbove127BecomeQuestionMarks) {
    // 7F is the highest ASCII byte and is kept; 80 is the first to be replaced.
    EXPECT_EQ(Feed("53 80 41 FF 7F 00"), "?A?\x7F");
}

TEST_F(TextReassemblyTest, ChunkOfAnotherKindIsIgnored) {
    EXPECT_EQ(Feed("52 68"), std::nullopt);
    // The chunk ends in zero, but 0x22 is not a text opcode, so it must not finish the pending log
    // text.
    EXPECT_EQ(Feed("22 00"), std::nullopt);
    EXPECT_EQ(Feed("52 00"), "h");
}

TEST_F(TextReassemblyTest, TextOfExactlyTheLimitIsKept) {
    // The limit is inclusive: a full buffer stays, and the lone zero that follows may still end
    // it.
    EXPECT_EQ(FeedRepeated(toy2AppOpcodes::LOG_STRING, 'a', TextReassembly::kMaxBufferBytes),
              std::nullopt);
    EXPECT_FALSE(texts.droppedOverlong());
    EXPECT_EQ(Feed("52 00"), std::string(TextReassembly::kMaxBufferBytes, 'a'));
}

TEST_F(TextReassemblyTest, BufferGrowingPastTheLimitWithoutZeroIsDropped) {
    EXPECT_EQ(FeedRepeated(toy2AppOpcodes::LOG_STRING, 'a', TextReassembly::kMaxBufferBytes),
              std::nullopt);
    EXPECT_EQ(Feed("51 64"), std::nullopt);
    // One byte over the limit with no zero discards the whole log buffer, this "b" included, which
    // is why the next text is just "c".
    EXPECT_EQ(Feed("52 62"), std::nullopt);
    EXPECT_TRUE(texts.droppedOverlong());
    // The next chunk starts a new text; other kinds keep theirs.
    EXPECT_EQ(Feed("52 63 00"), "c");
    // The flag describes the latest Add, so a later good chunk clears it.
    EXPECT_FALSE(texts.droppedOverlong());
    EXPECT_EQ(Feed("51 00"), "d");
}

TEST_F(TextReassemblyTest, ChunkCarryingTheZeroPastTheLimitStillEndsTheText) {
    EXPECT_EQ(FeedRepeated(toy2AppOpcodes::ERROR_STRING, 'a', TextReassembly::kMaxBufferBytes),
              std::nullopt);
    EXPECT_EQ(Feed("53 62 00"), std::string(TextReassembly::kMaxBufferBytes, 'a') + "b");
    EXPECT_FALSE(texts.droppedOverlong());
}

TEST_F(TextReassemblyTest, ManySmallChunksWithoutZeroAreDroppedAtTheLimit) {
    int dropped = 0;
    // The limit divided by 16 gives the chunks that still fit; the one added here is the first to
    // go over. The drop thus falls in the last round, and only "y" is left for the text that
    // follows.
    for (std::size_t i = 0; i < TextReassembly::kMaxBufferBytes / 16 + 1; ++i) {
        EXPECT_EQ(FeedRepeated(toy2AppOpcodes::DEBUG_STRING, 'x', 16), std::nullopt);
        if (texts.droppedOverlong()) ++dropped;
    }
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(Feed("51 79 00"), "y");
}

struct AsciiCase {
    std::vector<std::uint8_t> bytes;
    std::string text;
};

class AsciiTextTest : public testing::TestWithParam<AsciiCase> {};

TEST_P(AsciiTextTest, KeepsAsciiAndMarksTheRest) {
    EXPECT_EQ(AsciiText(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, AsciiTextTest,
                         testing::Values(AsciiCase{{}, ""}, AsciiCase{{0x68, 0x69}, "hi"},
                                         AsciiCase{{0x00, 0x41}, "\0A"s},
                                         AsciiCase{{0x7F, 0x80, 0xFF}, "\x7F??"},
                                         AsciiCase{{0x0A, 0xC3, 0xA9}, "\n??"}));

// Random chunks of random kinds: a text comes only from a chunk that ends with a zero, holds
// every byte its kind received since its last text, and is plain ASCII.
TEST(TextReassemblyRandomTest, RandomChunksGiveWholeAsciiTexts) {
    // The last entry is not a text kind; its index, 3, lies past the three counters in pending.
    constexpr std::array kinds{toy2AppOpcodes::DEBUG_STRING, toy2AppOpcodes::LOG_STRING,
                               toy2AppOpcodes::ERROR_STRING, toy2AppOpcodes::APP_MODE_SIGNAL};
    std::mt19937 random(7031);
    std::uniform_int_distribution<std::size_t> pickKind(0, kinds.size() - 1);
    std::uniform_int_distribution<std::size_t> size(0, 12);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::bernoulli_distribution endsText(0.2);

    TextReassembly texts;
    std::array<std::size_t, 3> pending{};
    int finished = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t kind = pickKind(random);
        std::vector<std::uint8_t> chunk(size(random));
        for (auto& byte : chunk)
            byte = static_cast<std::uint8_t>(anyByte(random));
        // A random last byte is zero only once in 256 times, so about a fifth of the chunks are
        // ended by force to get enough finished texts.
        if (!chunk.empty() && endsText(random)) chunk.back() = 0;
        SCOPED_TRACE(FormatHexBytes(chunk));

        const auto text = texts.Add(kinds[kind], chunk);
        // Has to come before pending is touched, which has no slot for this kind.
        if (kind == 3) {
            EXPECT_EQ(text, std::nullopt);
            continue;
        }
        pending[kind] += chunk.size();
        // Looks at the real last byte and not at the endsText draw, because a random byte can be
        // zero as well.
        if (chunk.empty() || chunk.back() != 0) {
            EXPECT_EQ(text, std::nullopt);
            continue;
        }
        ASSERT_TRUE(text.has_value());
        // pending counts the final zero, which the text leaves out; zeros earlier in the buffer
        // are part of the text and count on both sides.
        EXPECT_EQ(text->size() + 1, pending[kind]);
        for (const char c : *text)
            EXPECT_LE(static_cast<unsigned char>(c), 127);
        pending[kind] = 0;
        ++finished;
    }
    // Guards against passing without testing much: about 2800 texts are to be expected.
    EXPECT_GT(finished, 1000);
}

}  // namespace
}  // namespace kelvan
