// A FileSettingsStore never loses a file: damaged ones are set aside, and interrupted or
// failing saves leave the previous file as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempFolder.h"
#include "backends/desktop/Crc32.h"
#include "backends/desktop/FileSettingsStore.h"
#include "backends/desktop/SettingsFileFormat.h"

namespace backends::testing {
namespace {

using engine::LogLevel;

constexpr std::string_view kHeader = "kelvan-settings\t1\n";

// Entry lines completed with a correct trailer, so that only the entries are at fault.
std::string WithTrailer(std::string_view entries, int count, std::string_view header = kHeader) {
    std::string text = std::string(header) + std::string(entries);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(text));
    return text + "end\t" + std::to_string(count) + "\t" + crc + "\n";
}

// The text of a good file holding "Language" = "english" and "MuteSFX" = 1.
std::string GoodFile() {
    return WithTrailer("s\tLanguage\tenglish\ni\tMuteSFX\t1\n", 2);
}

std::string Replace(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct CorruptionCase {
    const char* name;
    std::function<std::string()> bytes;
};

void PrintTo(const CorruptionCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

const CorruptionCase kCorruptions[] = {
    {"EmptyFile", [] { return std::string(); }},
    {"BinaryGarbage", [] { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18); }},
    {"SomeOtherTextFile", [] { return std::string("Language=english\nMuteSFX=1\n"); }},
    {"UnsupportedVersion", [] { return WithTrailer("", 0, "kelvan-settings\t2\n"); }},
    {"HeaderOnly", [] { return std::string(kHeader); }},
    {"CutInsideAnEntry", [] { return GoodFile().substr(0, kHeader.size() + 10); }},
    {"CutInsideTheTrailer", [] { return GoodFile().substr(0, GoodFile().size() - 4); }},
    {"LastNewlineMissing", [] { return GoodFile().substr(0, GoodFile().size() - 1); }},
    {"ValueChangedAfterTheChecksum", [] { return Replace(GoodFile(), "english", "englisH"); }},
    {"ChecksumInUpperCase",
     [] {
         std::string text = GoodFile();
         for (auto i = text.rfind('\t') + 1; i < text.size(); ++i)
             text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
         return text;
     }},
    {"CountTooHigh", [] { return WithTrailer("i\tk\t1\n", 2); }},
    {"CountTooLow", [] { return WithTrailer("i\tk\t1\ni\tj\t2\n", 1); }},
    {"WindowsLineEnds", [] { return Replace(GoodFile(), "\n", "\r\n"); }},
    {"DataAfterTheTrailer", [] { return GoodFile() + "i\textra\t1\n"; }},
    {"TwoFilesJoined", [] { return GoodFile() + GoodFile(); }},
    {"UnknownEscape", [] { return WithTrailer("s\tk\tbad\\q\n", 1); }},
    {"ShortHexEscape", [] { return WithTrailer("s\tk\t\\x4\n", 1); }},
    {"NonHexEscape", [] { return WithTrailer("s\tk\t\\xzz\n", 1); }},
    {"BackslashEndsAField", [] { return WithTrailer("s\tk\\\tv\n", 1); }},
    {"RawControlByte", [] { return WithTrailer("s\tk\ta\x01z\n", 1); }},
    {"RawNonAsciiByte", [] { return WithTrailer("s\tk\tgr\xc3\xbc\xc3\x9f\n", 1); }},
    {"RawNulByte", [] { return WithTrailer(std::string("s\tk\ta\0z\n", 8), 1); }},
    {"UnknownType", [] { return WithTrailer("b\tk\t1\n", 1); }},
    {"ValueMissing", [] { return WithTrailer("i\tk\n", 1); }},
    {"ExtraField", [] { return WithTrailer("i\tk\t1\t2\n", 1); }},
    {"EmptyLine", [] { return WithTrailer("\n", 1); }},
    {"IntAboveRange", [] { return WithTrailer("i\tk\t2147483648\n", 1); }},
    {"IntBelowRange", [] { return WithTrailer("i\tk\t-2147483649\n", 1); }},
    {"IntWithPlusSign", [] { return WithTrailer("i\tk\t+1\n", 1); }},
    {"IntWithSpace", [] { return WithTrailer("i\tk\t 1\n", 1); }},
    {"IntEmpty", [] { return WithTrailer("i\tk\t\n", 1); }},
    {"IntWithFraction", [] { return WithTrailer("i\tk\t1.5\n", 1); }},
    {"FloatWithJunk", [] { return WithTrailer("f\tk\t1.5x\n", 1); }},
    {"FloatAboveRange", [] { return WithTrailer("f\tk\t1e39\n", 1); }},
    {"FloatEmpty", [] { return WithTrailer("f\tk\t\n", 1); }},
    {"KeyTwice", [] { return WithTrailer("i\tk\t1\ni\tk\t2\n", 2); }},
    {"HugeLineWithoutEnd",
     [] { return std::string(kHeader) + std::string(kMaxSettingsFileBytes - 100, 'a'); }},
    {"LargerThanTheLimitButOtherwiseGood",
     [] { return WithTrailer("s\tk\t" + std::string(kMaxSettingsFileBytes, 'a') + "\n", 1); }},
};

class CorruptFileTest : public ::testing::TestWithParam<CorruptionCase> {
  protected:
    TempFolder folder_;
    const std::filesystem::path path_ = folder_ / "settings";
    const std::filesystem::path aside_ = WithSuffix(path_, ".corrupt-1");
};

TEST_P(CorruptFileTest, StartsEmptyAndKeepsTheFileAside) {
    const std::string bytes = GetParam().bytes();
    WriteBytes(path_, bytes);
    LogCapture log;
    FileSettingsStore store(path_);

    EXPECT_FALSE(store.HasKey("Language"));
    EXPECT_FALSE(store.HasKey("MuteSFX"));
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_FALSE(std::filesystem::exists(path_));
    ASSERT_TRUE(std::filesystem::exists(aside_));
    EXPECT_TRUE(ReadBytes(aside_) == bytes);  // not EXPECT_EQ: a failure would print megabytes
    EXPECT_EQ(log.Count(LogLevel::Warning, {path_.string() + " ", aside_.string()}), 1u);
}

INSTANTIATE_TEST_SUITE_P(Corruptions, CorruptFileTest, ::testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.name); });

class FileRecoveryTest : public ::testing::Test {
  protected:
    // Saves "Language" = "english" and "MuteSFX" = 1 through a store of its own.
    void SaveGoodSettings() {
        FileSettingsStore store(path_);
        store.SetString("Language", "english");
        store.SetInt("MuteSFX", 1);
        ASSERT_TRUE(store.Save());
    }

    void ExpectGoodSettings(const platform::SettingsStore& store) {
        EXPECT_EQ(store.GetString("Language"), "english");
        EXPECT_EQ(store.GetInt("MuteSFX"), 1);
    }

    TempFolder folder_;
    const std::filesystem::path path_ = folder_ / "settings";
    const std::filesystem::path temporary_ = WithSuffix(path_, ".tmp");
};

TEST_F(FileRecoveryTest, GoodFileBuiltByHandLoads) {
    WriteBytes(path_, GoodFile());
    LogCapture log;
    ExpectGoodSettings(FileSettingsStore(path_));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0u);
}

TEST_F(FileRecoveryTest, MissingFileIsAnEmptyStoreWithoutWarnings) {
    LogCapture log;
    FileSettingsStore store(path_);
    EXPECT_FALSE(store.HasKey("Language"));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0u);
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(FileRecoveryTest, SettingAsideNeverReplacesAnEarlierCopy) {
    WriteBytes(WithSuffix(path_, ".corrupt-1"), "first damaged file");
    WriteBytes(WithSuffix(path_, ".corrupt-2"), "second damaged file");
    WriteBytes(path_, "third damaged file");
    FileSettingsStore store(path_);
    EXPECT_EQ(ReadBytes(WithSuffix(path_, ".corrupt-1")), "first damaged file");
    EXPECT_EQ(ReadBytes(WithSuffix(path_, ".corrupt-2")), "second damaged file");
    EXPECT_EQ(ReadBytes(WithSuffix(path_, ".corrupt-3")), "third damaged file");
}

TEST_F(FileRecoveryTest, StoreStartedAfterADamagedFileSavesAGoodOne) {
    WriteBytes(path_, "damaged");
    {
        FileSettingsStore store(path_);
        store.SetString("Language", "english");
        store.SetInt("MuteSFX", 1);
        ASSERT_TRUE(store.Save());
    }
    ExpectGoodSettings(FileSettingsStore(path_));
    EXPECT_EQ(ReadBytes(WithSuffix(path_, ".corrupt-1")), "damaged");
}

TEST_F(FileRecoveryTest, DamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
    for (int n = 1; n <= 1000; ++n)
        WriteBytes(WithSuffix(path_, ".corrupt-" + std::to_string(n)), "");
    WriteBytes(path_, "damaged");
    LogCapture log;
    FileSettingsStore store(path_);
    store.SetInt("MuteSFX", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(path_), "damaged");
    EXPECT_EQ(log.Count(LogLevel::Error, {path_.string()}), 2u);
}

TEST_F(FileRecoveryTest, FolderInThePlaceOfTheFileIsLeftAlone) {
    std::filesystem::create_directory(path_);
    WriteBytes(path_ / "inside", "kept");
    LogCapture log;
    FileSettingsStore store(path_);
    store.SetInt("MuteSFX", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(path_ / "inside"), "kept");
    EXPECT_EQ(log.Count(LogLevel::Error, {path_.string()}), 2u);
}

TEST_F(FileRecoveryTest, LeftoverTemporaryFileIsIgnoredAndRemoved) {
    SaveGoodSettings();
    SettingsMap newer;
    newer.Set("Language", std::string("german"));
    WriteBytes(temporary_, EncodeSettings(newer));
    LogCapture log;
    ExpectGoodSettings(FileSettingsStore(path_));
    EXPECT_FALSE(std::filesystem::exists(temporary_));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0u);
}

TEST_F(FileRecoveryTest, SaveInterruptedBeforeTheRenameLeavesThePreviousContents) {
    SaveGoodSettings();
    {
        FileSettingsStore store(path_);
        store.SetString("Language", "german");
        store.DeleteKey("MuteSFX");
        bool called = false;
        store.SetBeforeReplaceHook([&] {
            called = true;
            // The moment of the crash: the new file is complete, the old one untouched.
            const DecodedSettings written = DecodeSettings(ReadBytes(temporary_));
            EXPECT_TRUE(written.settings &&
                        written.settings->GetString("Language", "") == "german");
            EXPECT_EQ(ReadBytes(path_), GoodFile());
            return false;
        });
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(called);
    }
    ExpectGoodSettings(FileSettingsStore(path_));
    EXPECT_FALSE(std::filesystem::exists(temporary_));
}

TEST_F(FileRecoveryTest, SaveAfterAnInterruptedOneReplacesTheFile) {
    SaveGoodSettings();
    FileSettingsStore store(path_);
    store.SetString("Language", "german");
    store.SetBeforeReplaceHook([] { return false; });
    ASSERT_FALSE(store.Save());
    store.SetBeforeReplaceHook(nullptr);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FileSettingsStore(path_).GetString("Language"), "german");
    EXPECT_FALSE(std::filesystem::exists(temporary_));
}

// Each case makes Save fail in another way; the file already there must survive it.
struct FailingSaveCase {
    const char* name;
    // Prepares folder and returns the path to save to.
    std::function<std::filesystem::path(const TempFolder&)> prepare;
    // Runs on the loaded store, before the save.
    std::function<void(platform::SettingsStore&, const std::filesystem::path&)> change;
    // Whether a good file is written at the path before the store loads.
    bool hasOldFile;
};

void PrintTo(const FailingSaveCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

void ChangeLanguage(platform::SettingsStore& store, const std::filesystem::path&) {
    store.SetString("Language", "german");
}

std::filesystem::path InFolder(const TempFolder& folder) {
    return folder / "settings";
}

const FailingSaveCase kFailingSaves[] = {
    {"FolderOnThePathIsAFile",
     [](const TempFolder& folder) {
         WriteBytes(folder / "blocker", "not a folder");
         return folder / "blocker" / "settings";
     },
     ChangeLanguage, false},
    {"TemporaryFileCannotBeCreated",
     [](const TempFolder& folder) {
         std::filesystem::create_directories(folder / "settings.tmp" / "busy");
         return InFolder(folder);
     },
     ChangeLanguage, true},
    {"RenameFails", InFolder,
     [](platform::SettingsStore& store, const std::filesystem::path& path) {
         std::filesystem::create_directory(path);  // rename cannot put a file over a folder
         ChangeLanguage(store, path);
     },
     false},
    {"FileWouldBeTooLarge", InFolder,
     [](platform::SettingsStore& store, const std::filesystem::path&) {
         store.SetString("huge", std::string(kMaxSettingsFileBytes, 'a'));
     },
     true},
    {"EmptyPath", [](const TempFolder&) { return std::filesystem::path(); }, ChangeLanguage, false},
    {"PathIsAFolderName", [](const TempFolder& folder) { return folder.Path() / ""; },
     ChangeLanguage, false},
};

class FailingSaveTest : public ::testing::TestWithParam<FailingSaveCase> {
  protected:
    TempFolder folder_;
};

TEST_P(FailingSaveTest, ReturnsFalseLogsAnErrorAndKeepsTheOldFile) {
    const std::filesystem::path path = GetParam().prepare(folder_);
    if (GetParam().hasOldFile) WriteBytes(path, GoodFile());

    FileSettingsStore store(path);
    GetParam().change(store, path);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error, {"Settings not saved"}), 1u);
    EXPECT_FALSE(std::filesystem::is_regular_file(WithSuffix(path, ".tmp")));
    if (GetParam().hasOldFile) {
        EXPECT_EQ(ReadBytes(path), GoodFile());
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingSaveTest, ::testing::ValuesIn(kFailingSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// Deterministic random and mutated files: the loader must survive each and set it aside.
TEST_F(FileRecoveryTest, LoaderSurvivesRandomFiles) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string good = GoodFile();
    std::size_t damagedFiles = 0;
    for (int round = 1; round <= 60; ++round) {
        std::string bytes = good;
        if (round % 3 == 0) {
            bytes.resize(std::uniform_int_distribution<std::size_t>(0, 300)(random));
            for (char& c : bytes)
                c = static_cast<char>(byte(random));
        } else {
            for (int edit = 0; edit < round % 5 + 1; ++edit) {
                const auto at =
                    std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
                bytes[at] = static_cast<char>(byte(random));
            }
        }
        if (bytes == good) continue;
        ++damagedFiles;
        WriteBytes(path_, bytes);
        FileSettingsStore store(path_);
        EXPECT_FALSE(store.HasKey("Language")) << "round " << round;
        EXPECT_FALSE(std::filesystem::exists(path_)) << "round " << round;
    }
    std::size_t asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
        asideCount += entry.path().filename().string().starts_with("settings.corrupt-");
    EXPECT_EQ(asideCount, damagedFiles);
}

}  // namespace
}  // namespace backends::testing
