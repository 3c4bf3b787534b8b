// A settings writer killed at random points: the file is always one whole save, the last one
// reported done or the one under way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "backends/common/SettingsMap.h"
#include "backends/desktop/DurableFile.h"
#include "backends/desktop/FileSettingsStore.h"
#include "backends/desktop/SettingsFileFormat.h"
#include "tests/soak/KilledWriter.h"
#include "tests/support/TempFolder.h"

namespace {

// The settings of save number version; sizes differ so that a mix of two would show.
backends::SettingsMap VersionSettings(int version) {
    backends::SettingsMap settings;
    settings.Set("version", version);
    settings.Set("ratio", static_cast<float>(version) / 3.0f);
    settings.Set("padding", std::string(static_cast<std::size_t>(version % 7 + 1) * 3000,
                                        static_cast<char>('a' + version % 26)));
    settings.Set("Language", version % 2 ? "german" : "french");
    return settings;
}

void SaveVersion(backends::FileSettingsStore& store, int version) {
    const backends::SettingsMap settings = VersionSettings(version);
    store.DeleteAll();
    store.SetInt("version", settings.GetInt("version", 0));
    store.SetFloat("ratio", settings.GetFloat("ratio", 0));
    store.SetString("padding", settings.GetString("padding", ""));
    store.SetString("Language", settings.GetString("Language", ""));
}

// The version the file holds, checking it is exactly that version's file; 0 for no file.
int VersionInFile(const std::filesystem::path& path) {
    const backends::FileContents contents = backends::ReadWholeFile(path, 1u << 20);
    if (contents.status == backends::FileContents::Status::Missing) return 0;
    EXPECT_EQ(contents.status, backends::FileContents::Status::Read) << contents.error;
    const backends::DecodedSettings decoded = backends::DecodeSettings(contents.bytes);
    EXPECT_TRUE(decoded.settings.has_value()) << "torn settings file: " << decoded.error;
    if (!decoded.settings) return -1;
    const int version = decoded.settings->GetInt("version", -1);
    EXPECT_EQ(contents.bytes, backends::EncodeSettings(VersionSettings(version)))
        << "the file is not save " << version << " whole";
    return version;
}

TEST(SettingsKill, AKilledSaveLeavesTheWholeOldFileOrTheWholeNewOne) {
    testsupport::TempFolder folder;
    const std::filesystem::path path = folder / "settings";
    std::mt19937 random(20261225);
    const int rounds = soak::KillRounds(40);
    int inFile = 0;
    int saves = 0;
    for (int round = 0; round < rounds; ++round) {
        const int first = inFile + 1;
        const std::vector<int> reported = soak::RunAndKill(
            [&](int fd) {
                backends::FileSettingsStore store(path);
                for (int version = first;; ++version) {
                    SaveVersion(store, version);
                    if (!store.Save()) ::_exit(3);
                    soak::Report(fd, version);
                }
            },
            random, std::chrono::milliseconds(40));
        ASSERT_TRUE(reported.empty() || reported.back() != -1) << "the writer failed by itself";
        const int lastDone = reported.empty() ? inFile : reported.back();
        const int now = VersionInFile(path);
        ASSERT_FALSE(::testing::Test::HasFailure()) << "after kill " << round + 1;
        // The last save reported done, or the one that was under way.
        ASSERT_TRUE(now == lastDone || now == lastDone + 1)
            << "kill " << round + 1 << ": file holds save " << now << ", last done " << lastDone;
        saves += static_cast<int>(reported.size());
        inFile = now;
    }
    std::printf("%d kills, %d saves done between them, the file whole every time\n", rounds, saves);
    RecordProperty("kills", rounds);
    RecordProperty("saves", saves);
}

}  // namespace
