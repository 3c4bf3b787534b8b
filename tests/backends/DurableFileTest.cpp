#include "backends/desktop/DurableFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "TempFolder.h"

namespace backends::testing {
namespace {

using Status = FileContents::Status;

struct ReadCase {
    const char* name;
    // Prepares folder and returns the path to read.
    std::function<std::filesystem::path(const TempFolder&)> prepare;
    Status status;
    std::string bytes;
};

void PrintTo(const ReadCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

constexpr std::size_t kLimit = 10;

std::filesystem::path FileWith(const TempFolder& folder, std::string_view bytes) {
    WriteBytes(folder / "file", bytes);
    return folder / "file";
}

const ReadCase kReads[] = {
    {"MissingFile", [](const TempFolder& f) { return f / "absent"; }, Status::Missing, ""},
    {"FolderOnThePathIsAFile", [](const TempFolder& f) { return FileWith(f, "x") / "inner"; },
     Status::Missing, ""},
    {"Folder", [](const TempFolder& f) { return f.Path(); }, Status::NotARegularFile, ""},
    {"EmptyFile", [](const TempFolder& f) { return FileWith(f, ""); }, Status::Read, ""},
    {"FileAtTheLimit", [](const TempFolder& f) { return FileWith(f, "0123456789"); }, Status::Read,
     "0123456789"},
    {"FileOverTheLimit", [](const TempFolder& f) { return FileWith(f, "0123456789+"); },
     Status::TooLarge, ""},
};

class ReadWholeFileTest : public ::testing::TestWithParam<ReadCase> {
  protected:
    TempFolder folder_;
};

TEST_P(ReadWholeFileTest, ReportsWhatItFound) {
    const FileContents contents = ReadWholeFile(GetParam().prepare(folder_), kLimit);
    EXPECT_EQ(contents.status, GetParam().status) << contents.error;
    EXPECT_EQ(contents.bytes, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadWholeFileTest, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceFileDurablyTest, ReplacesTheFileAndRemovesTheTemporaryOne) {
    TempFolder folder;
    WriteBytes(folder / "file", "old");
    const auto replaced = ReplaceFileDurably(folder / "file", folder / "file.tmp", "new", nullptr);
    EXPECT_TRUE(replaced.ok()) << replaced.error().text();
    EXPECT_EQ(ReadBytes(folder / "file"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder / "file.tmp"));
}

TEST(MoveAsideTest, ReportsWhyAMissingFileCannotBeMoved) {
    TempFolder folder;
    const auto aside = MoveAside(folder / "absent");
    ASSERT_FALSE(aside.ok());
    const std::string& error = aside.error().text();
    EXPECT_NE(error.find("absent"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder / "absent.corrupt-1"));
}

}  // namespace
}  // namespace backends::testing
