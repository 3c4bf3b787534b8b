// Each step of a settings save failed in turn, as a full disk or a failing device would: the
// save reports the failure, and the file keeps the old settings whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "LogCapture.h"
#include "TempFolder.h"
#include "backends/desktop/DurableFile.h"
#include "backends/desktop/FileSettingsStore.h"

namespace backends::testing {
namespace {

using engine::LogLevel;

struct StepCase {
    const char* name;
    DurableStep step;
    int error;
    const char* reported;  // in the error line
    // Only the folder sync comes after the rename: the new file is in place, whole.
    bool newFileInPlace;
};

void PrintTo(const StepCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

const StepCase kSteps[] = {
    {"Open", DurableStep::CreateTemporary, EACCES, "cannot create", false},
    {"Write", DurableStep::Write, ENOSPC, "cannot write", false},
    {"Fsync", DurableStep::SyncFile, EIO, "cannot sync", false},
    {"Close", DurableStep::CloseFile, EIO, "cannot close", false},
    {"Rename", DurableStep::Rename, EXDEV, "cannot rename", false},
    {"FolderFsync", DurableStep::SyncFolder, EIO, "cannot sync the folder", true},
};

class SettingsSaveStepFailure : public ::testing::TestWithParam<StepCase> {
  protected:
    std::filesystem::path Path() const { return folder_ / "settings"; }

    TempFolder folder_;
};

TEST_P(SettingsSaveStepFailure, ReportsTheFailureAndKeepsAWholeFile) {
    {
        FileSettingsStore store(Path());
        store.SetString("Language", "french");
        store.SetInt("launches", 1);
        ASSERT_TRUE(store.Save());
    }
    const std::string oldFile = ReadBytes(Path());

    FileSettingsStore store(Path());
    int calls = 0;
    store.SetStepFailure([&](DurableStep step) {
        ++calls;
        return step == GetParam().step ? GetParam().error : 0;
    });
    store.SetString("Language", "german");
    store.SetInt("launches", 2);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_GT(calls, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, {"Settings not saved", GetParam().reported}), 1u);
    EXPECT_FALSE(std::filesystem::exists(WithSuffix(Path(), ".tmp")));

    FileSettingsStore reloaded(Path());
    if (GetParam().newFileInPlace) {
        EXPECT_EQ(reloaded.GetString("Language", ""), "german");
        EXPECT_EQ(reloaded.GetInt("launches", 0), 2);
    } else {
        EXPECT_EQ(ReadBytes(Path()), oldFile);
        EXPECT_EQ(reloaded.GetString("Language", ""), "french");
        EXPECT_EQ(reloaded.GetInt("launches", 0), 1);
    }

    // Once the step works again, the next save goes through.
    store.SetStepFailure(nullptr);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FileSettingsStore(Path()).GetString("Language", ""), "german");
}

INSTANTIATE_TEST_SUITE_P(Steps, SettingsSaveStepFailure, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace backends::testing
