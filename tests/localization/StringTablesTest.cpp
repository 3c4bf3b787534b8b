#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "LocalizationFixture.h"
#include "localization/StringTableParser.h"
#include "tests/support/AssetFolders.h"

namespace localizationtest {
namespace {

using kelvan::ParseStringTable;

constexpr std::array<const char*, 6> kLanguages{"english", "french",  "german",
                                                "italian", "spanish", "portuguese"};

std::filesystem::path TablePath(const std::string& code) {
    return std::filesystem::path(KELVAN_ASSETS_DIR) / "Localization" / ("strings_" + code + ".txt");
}

std::string ReadTable(const std::string& code) {
    std::ifstream in(TablePath(code), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

std::set<std::string> KeysOf(const std::string& code) {
    std::set<std::string> keys;
    for (const auto& record : ParseStringTable(ReadTable(code)).records)
        keys.insert(record.key);
    return keys;
}

// The keys the app looks up by name: the language button, the months of the birth-date gate
// and the rows of the help text.
std::vector<std::string> KeysTheAppNames() {
    std::vector<std::string> keys;
    for (int i = 1; i <= 6; ++i)
        keys.push_back("LANG_0" + std::to_string(i));
    for (const char* month : {"JAN", "FEB", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUG", "SEPT",
                              "OCT", "NOV", "DEC"})
        keys.push_back(std::string("MONTH_") + month);
    for (int section = 1; section <= 10; ++section) {
        const std::string prefix = (section < 10 ? "HELP_0" : "HELP_") + std::to_string(section);
        keys.push_back(prefix + "_HEAD");
        keys.push_back(prefix + "_01");
    }
    for (const char* row : {"HELP_05_02", "HELP_05_03", "HELP_05_04"})
        keys.push_back(row);
    return keys;
}

TEST(StringTables, EachRecordIsWellFormedAndNoTextIsEmpty) {
    for (const char* code : kLanguages) {
        const std::string text = ReadTable(code);
        ASSERT_FALSE(text.empty()) << TablePath(code);
        const auto parsed = ParseStringTable(text);
        EXPECT_FALSE(parsed.repeatedKey) << code << " repeats " << parsed.repeatedKey.value_or("");
        EXPECT_EQ(text.find('\r'), std::string::npos) << code << ": records end in a line feed";
        EXPECT_TRUE(text.ends_with(kelvan::STRING_TABLE_RECORD_SEPARATOR)) << code;

        // One record per separator, each with exactly one delimiter: a text holding '|' or a
        // record that lost its separator would otherwise go by silently.
        const std::size_t separators = Count(text, kelvan::STRING_TABLE_RECORD_SEPARATOR);
        EXPECT_EQ(parsed.records.size(), separators) << code;
        EXPECT_EQ(Count(text, "|"), 4 * separators) << code;

        for (const auto& record : parsed.records) {
            EXPECT_FALSE(record.text.empty()) << code << " " << record.key;
            EXPECT_TRUE(!record.key.empty() && std::all_of(record.key.begin(), record.key.end(),
                                                           [](char c) {
                                                               return (c >= 'A' && c <= 'Z') ||
                                                                      (c >= '0' && c <= '9') ||
                                                                      c == '_';
                                                           }))
                << code << " has the malformed key \"" << record.key << "\"";
            // Outside the settings scene only a bullet followed by a space becomes the sprite.
            EXPECT_EQ(Count(record.text, "\u2022"), Count(record.text, "\u2022 "))
                << code << " " << record.key;
        }
    }
}

TEST(StringTables, EveryLanguageHasTheSameKeysAsEnglish) {
    const auto english = KeysOf("english");
    ASSERT_FALSE(english.empty());
    for (const char* code : kLanguages) {
        const auto keys = KeysOf(code);
        std::vector<std::string> missing, extra;
        std::set_difference(english.begin(), english.end(), keys.begin(), keys.end(),
                            std::back_inserter(missing));
        std::set_difference(keys.begin(), keys.end(), english.begin(), english.end(),
                            std::back_inserter(extra));
        EXPECT_TRUE(missing.empty()) << code << " lacks " << testing::PrintToString(missing);
        EXPECT_TRUE(extra.empty()) << code << " adds " << testing::PrintToString(extra);
    }
}

TEST(StringTables, HoldEveryKeyTheAppLooksUpByName) {
    const auto english = KeysOf("english");
    for (const std::string& key : KeysTheAppNames())
        EXPECT_TRUE(english.contains(key)) << key;
}

// The same texts show on phones and on the desktop, so none may name one system's ways.
TEST(StringTables, NoTextNamesThePlatformTheAppRunsOn) {
    for (const char* code : kLanguages)
        for (const auto& record : ParseStringTable(ReadTable(code)).records)
            for (const char* system : {"Android", "iOS", "iPhone", "iPad", "Linux", "Windows"})
                EXPECT_EQ(record.text.find(system), std::string::npos)
                    << code << " " << record.key << " names " << system << ": " << record.text;
}

TEST(StringTables, LanguageButtonShowsEachLanguageInItsOwnName) {
    const std::array<const char*, 6> names{"English",  "Français", "Deutsch",
                                           "Italiano", "Español",  "Português"};
    for (const char* code : kLanguages) {
        const auto parsed = ParseStringTable(ReadTable(code));
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string key = "LANG_0" + std::to_string(i + 1);
            const auto found = std::find_if(parsed.records.begin(), parsed.records.end(),
                                            [&](const auto& r) { return r.key == key; });
            ASSERT_NE(found, parsed.records.end()) << code << " " << key;
            EXPECT_EQ(found->text, names[i]) << code << " " << key;
        }
    }
}

struct ShippedTables : LocalizationFixture {
    ShippedTables() {
        testsupport::UseAssetFolders(engine.resources(), {assets, KELVAN_ASSETS_DIR});
    }
};

TEST_F(ShippedTables, EachLanguageLoadsThroughTheManagerWithEveryKey) {
    const auto english = KeysOf("english");
    for (const char* code : kLanguages) {
        manager->SetCurrentLanguage(code);
        for (const std::string& key : english)
            EXPECT_TRUE(manager->TextLookupHasKey(key)) << code << " " << key;
        EXPECT_TRUE(manager->isUsingDefaultFont) << code;
    }
    EXPECT_EQ(voiceOverReloads, static_cast<int>(kLanguages.size()));
    EXPECT_FALSE(log.Has(engine::LogLevel::Error, "string table"));
}

TEST_F(ShippedTables, LanguagesReallyDiffer) {
    std::set<std::string> searchAgainTexts;
    for (const char* code : kLanguages) {
        manager->SetCurrentLanguage(code);
        searchAgainTexts.insert(manager->GetLocalizedText("PAIR_SEARCH_AGAIN"));
    }
    EXPECT_EQ(searchAgainTexts.size(), kLanguages.size()) << "a table copied without translating";
}

}  // namespace
}  // namespace localizationtest
