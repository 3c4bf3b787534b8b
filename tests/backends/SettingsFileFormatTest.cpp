#include "backends/desktop/SettingsFileFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace backends {
namespace {

std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

// A map whose text exercises every escape and number form.
SettingsMap SampleSettings() {
    SettingsMap settings;
    settings.Set("Language", std::string("english"));
    settings.Set("line\nbreak\ttab\rreturn\\slash", std::string("value\n\t\r\\=end"));
    settings.Set(AllBytes(), AllBytes());
    settings.Set("", std::string());
    settings.Set("min", INT_MIN);
    settings.Set("max", INT_MAX);
    settings.Set("tenth", 0.1f);
    settings.Set("negativeZero", -0.0f);
    settings.Set("infinity", std::numeric_limits<float>::infinity());
    return settings;
}

TEST(SettingsFileFormatTest, TextIsPrintableAsciiWithOneLinePerEntry) {
    const SettingsMap settings = SampleSettings();
    const std::string text = EncodeSettings(settings);
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
        return c == '\n' || c == '\t' || (c >= 0x20 && c <= 0x7e);
    }));
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
              settings.AllEntries().size() + 2);
    EXPECT_TRUE(text.starts_with("kelvan-settings\t1\n"));
    EXPECT_NE(text.find("\nend\t9\t"), std::string::npos);
}

TEST(SettingsFileFormatTest, DecodeGivesBackWhatWasEncoded) {
    const SettingsMap settings = SampleSettings();
    const DecodedSettings decoded = DecodeSettings(EncodeSettings(settings));
    ASSERT_TRUE(decoded.settings) << decoded.error;
    ASSERT_EQ(decoded.settings->AllEntries().size(), settings.AllEntries().size());
    for (const auto& [key, value] : settings.AllEntries()) {
        const auto& entries = decoded.settings->AllEntries();
        const auto it = entries.find(key);
        ASSERT_NE(it, entries.end()) << key;
        if (const auto* f = std::get_if<float>(&value)) {
            ASSERT_TRUE(std::holds_alternative<float>(it->second)) << key;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(it->second)),
                      std::bit_cast<std::uint32_t>(*f))
                << key;
        } else {
            EXPECT_EQ(it->second, value) << key;
        }
    }
}

TEST(SettingsFileFormatTest, EmptySettingsMakeAFileThatDecodesEmpty) {
    const DecodedSettings decoded = DecodeSettings(EncodeSettings(SettingsMap()));
    ASSERT_TRUE(decoded.settings) << decoded.error;
    EXPECT_TRUE(decoded.settings->AllEntries().empty());
}

TEST(SettingsFileFormatTest, TextOverTheSizeLimitIsRejected) {
    SettingsMap settings;
    settings.Set("k", std::string(kMaxSettingsFileBytes, 'a'));
    EXPECT_FALSE(DecodeSettings(EncodeSettings(settings)).settings);
}

TEST(SettingsFileFormatTest, EveryTruncationIsRejected) {
    const std::string text = EncodeSettings(SampleSettings());
    for (std::size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE(DecodeSettings(text.substr(0, length)).settings) << "length " << length;
}

TEST(SettingsFileFormatTest, EverySingleByteChangeIsRejected) {
    const std::string text = EncodeSettings(SampleSettings());
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (const unsigned char flip : {0x01, 0x20, 0x80, 0xff}) {
            std::string damaged = text;
            damaged[i] = static_cast<char>(static_cast<unsigned char>(damaged[i]) ^ flip);
            EXPECT_FALSE(DecodeSettings(damaged).settings) << "byte " << i << " ^ " << int(flip);
        }
    }
}

TEST(SettingsFileFormatTest, RandomBytesAreRejected) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 600);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(length(random), '\0');
        for (char& c : bytes)
            c = static_cast<char>(byte(random));
        // Half of them behind a good header, to reach the checks past it.
        if (round % 2 == 1) bytes.insert(0, "kelvan-settings\t1\n");
        EXPECT_FALSE(DecodeSettings(bytes).settings) << "round " << round;
    }
}

// Random edits (replace, insert, delete, duplicate a slice) of a good file, several at a time.
TEST(SettingsFileFormatTest, RandomEditsOfAGoodFileAreRejected) {
    const std::string original = EncodeSettings(SampleSettings());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> editKind(0, 3);
    std::uniform_int_distribution<int> editCount(1, 4);
    for (int round = 0; round < 3000; ++round) {
        std::string text = original;
        for (int edit = editCount(random); edit > 0 && !text.empty(); --edit) {
            const std::size_t at =
                std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
            const std::size_t span = std::uniform_int_distribution<std::size_t>(
                1, std::min<std::size_t>(16, text.size() - at))(random);
            switch (editKind(random)) {
                case 0:
                    text[at] = static_cast<char>(byte(random));
                    break;
                case 1:
                    text.insert(at, 1, static_cast<char>(byte(random)));
                    break;
                case 2:
                    text.erase(at, span);
                    break;
                default:
                    text.insert(at, text.substr(at, span));
                    break;
            }
        }
        if (text == original) continue;
        EXPECT_FALSE(DecodeSettings(text).settings) << "round " << round;
    }
}

}  // namespace
}  // namespace backends
