// Values and keys written by one FileSettingsStore read back the same from a fresh one.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "TempFolder.h"
#include "backends/common/SettingsMap.h"
#include "backends/desktop/FileSettingsStore.h"

namespace backends::testing {
namespace {

std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

struct NamedString {
    const char* name;
    std::string bytes;
};

// Strings that a naive text format would mangle; used both as values and as keys.
const std::vector<NamedString> kTrickyStrings = {
    {"Plain", "plain"},
    {"Empty", ""},
    {"Spaces", "  two  words  "},
    {"Tab", "tab\there"},
    {"Newline", "new\nline"},
    {"OnlyANewline", "\n"},
    {"CarriageReturnNewline", "windows\r\nline"},
    {"Backslash", "back\\slash"},
    {"EscapeLookalike", "\\n is not a newline"},
    {"HexEscapeLookalike", "\\x41 is not an A"},
    {"EqualsSigns", "key=value=more"},
    {"Utf8", "Grüße, 日本語, 😀"},
    {"InvalidUtf8", "\xff\xfe not UTF-8 \x80"},
    {"NulInside", std::string("nul\0inside", 10)},
    {"EveryByte", AllBytes()},
    {"HeaderLookalike", "kelvan-settings\t1"},
    {"TrailerLookalike", "end\t0\t00000000"},
    {"EntryLookalike", "s\tkey\tvalue"},
};

struct RoundTripCase {
    std::string name;
    SettingsValue value;
};

void PrintTo(const RoundTripCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

std::vector<RoundTripCase> RoundTripCases() {
    std::vector<RoundTripCase> cases;
    for (const auto& [name, bytes] : kTrickyStrings)
        cases.push_back({std::string("String") + name, bytes});
    const std::pair<const char*, int> ints[] = {
        {"Zero", 0},         {"One", 1},          {"MinusOne", -1},
        {"IntMin", INT_MIN}, {"IntMax", INT_MAX}, {"MinusMillion", -1000000},
    };
    for (const auto& [name, value] : ints)
        cases.push_back({std::string("Int") + name, value});
    using Limits = std::numeric_limits<float>;
    const std::pair<const char*, float> floats[] = {
        {"Zero", 0.0f},
        {"NegativeZero", -0.0f},
        {"Tenth", 0.1f},
        {"Third", 1.0f / 3.0f},
        {"ScreenRatio", 1.33f},
        {"Negative", -2.5f},
        {"Epsilon", Limits::epsilon()},
        {"SmallestNormal", Limits::min()},
        {"SmallestSubnormal", Limits::denorm_min()},
        {"NegativeSubnormal", -Limits::denorm_min()},
        {"Largest", Limits::max()},
        {"MostNegative", Limits::lowest()},
        {"LargestConsecutiveInteger", 16777216.0f},
        {"ManyDigits", 123456.789f},
        {"Infinity", Limits::infinity()},
        {"NegativeInfinity", -Limits::infinity()},
    };
    for (const auto& [name, value] : floats)
        cases.push_back({std::string("Float") + name, value});
    return cases;
}

// Compares floats by their bits, so -0.0 differs from 0.0.
void ExpectSameValue(const platform::SettingsStore& store, const std::string& key,
                     const SettingsValue& value) {
    ASSERT_TRUE(store.HasKey(key));
    if (const auto* s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(store.GetString(key, "default"), *s);
    } else if (const auto* i = std::get_if<int>(&value)) {
        EXPECT_EQ(store.GetInt(key, 12345), *i);
    } else {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, 12345.0f)),
                  std::bit_cast<std::uint32_t>(std::get<float>(value)));
    }
}

void SetValue(platform::SettingsStore& store, const std::string& key, const SettingsValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        store.SetString(key, *s);
    } else if (const auto* i = std::get_if<int>(&value)) {
        store.SetInt(key, *i);
    } else {
        store.SetFloat(key, std::get<float>(value));
    }
}

class FileRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {
  protected:
    TempFolder folder_;
    const std::filesystem::path path_ = folder_ / "settings";
};

TEST_P(FileRoundTripTest, ValueSurvivesSaveAndReload) {
    {
        FileSettingsStore store(path_);
        // Neighbours on both sides catch a value that spills into the next entry.
        store.SetInt("a before", 1);
        SetValue(store, "value", GetParam().value);
        store.SetInt("z after", 2);
        ASSERT_TRUE(store.Save());
    }
    FileSettingsStore reloaded(path_);
    ExpectSameValue(reloaded, "value", GetParam().value);
    EXPECT_EQ(reloaded.GetInt("a before"), 1);
    EXPECT_EQ(reloaded.GetInt("z after"), 2);
}

INSTANTIATE_TEST_SUITE_P(Values, FileRoundTripTest, ::testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) { return info.param.name; });

class FileSettingsStoreTest : public ::testing::Test {
  protected:
    TempFolder folder_;
    const std::filesystem::path path_ = folder_ / "settings";
};

TEST_F(FileSettingsStoreTest, TrickyKeysSurviveSaveAndReloadTogether) {
    {
        FileSettingsStore store(path_);
        for (std::size_t i = 0; i < kTrickyStrings.size(); ++i)
            store.SetInt(kTrickyStrings[i].bytes, static_cast<int>(i));
        ASSERT_TRUE(store.Save());
    }
    FileSettingsStore reloaded(path_);
    for (std::size_t i = 0; i < kTrickyStrings.size(); ++i)
        EXPECT_EQ(reloaded.GetInt(kTrickyStrings[i].bytes, -1), static_cast<int>(i))
            << kTrickyStrings[i].name;
    EXPECT_FALSE(reloaded.HasKey("nul"));
}

// NaN is kept as a float that is NaN; its payload bits are not promised.
TEST_F(FileSettingsStoreTest, NotANumberReadsBackAsNotANumber) {
    {
        FileSettingsStore store(path_);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("negativeNan", -std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Save());
    }
    FileSettingsStore reloaded(path_);
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan", 1.0f)));
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("negativeNan", 1.0f)));
}

TEST_F(FileSettingsStoreTest, LargeValueSurvivesSaveAndReload) {
    std::string large;
    while (large.size() < (1u << 20))
        large += AllBytes();
    {
        FileSettingsStore store(path_);
        store.SetString("photos", large);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(FileSettingsStore(path_).GetString("photos"), large);
}

TEST_F(FileSettingsStoreTest, DeletionsAreKeptAcrossReloads) {
    {
        FileSettingsStore store(path_);
        store.SetString("a", "x");
        store.SetInt("b", 1);
        store.SetFloat("c", 1.5f);
        ASSERT_TRUE(store.Save());
    }
    {
        FileSettingsStore store(path_);
        store.DeleteKey("a");
        ASSERT_TRUE(store.Save());
    }
    {
        FileSettingsStore store(path_);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 1);
        EXPECT_EQ(store.GetFloat("c"), 1.5f);
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    FileSettingsStore store(path_);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST_F(FileSettingsStoreTest, TypeReplacementIsKeptAcrossReloads) {
    {
        FileSettingsStore store(path_);
        store.SetString("k", "text");
        ASSERT_TRUE(store.Save());
    }
    {
        FileSettingsStore store(path_);
        store.SetInt("k", 7);
        ASSERT_TRUE(store.Save());
    }
    FileSettingsStore store(path_);
    EXPECT_EQ(store.GetInt("k"), 7);
    EXPECT_EQ(store.GetString("k", "default"), "default");
}

TEST_F(FileSettingsStoreTest, ChangesReachTheFileOnlyWithSave) {
    FileSettingsStore store(path_);
    store.SetInt("k", 1);
    EXPECT_FALSE(FileSettingsStore(path_).HasKey("k"));
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(FileSettingsStore(path_).HasKey("k"));
}

TEST_F(FileSettingsStoreTest, SaveCreatesMissingFolders) {
    const std::filesystem::path nested = folder_ / "data/kelvan/settings";
    {
        FileSettingsStore store(nested);
        store.SetString("Language", "french");
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(FileSettingsStore(nested).GetString("Language"), "french");
}

// The settings include a parent's birth date.
TEST_F(FileSettingsStoreTest, SavedFileIsReadableOnlyByItsOwner) {
    FileSettingsStore store(path_);
    store.SetString("APP_DATA_BDAY", "01/02/1980 00:00:00");
    ASSERT_TRUE(store.Save());
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileSettingsStoreTest, SaveLeavesNoTemporaryFileBehind) {
    FileSettingsStore store(path_);
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(std::filesystem::exists(store.TemporaryPath()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace backends::testing
