#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "scenario/ScenarioFile.h"
#include "scenario/TraceFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using kelvan::scenario::kMaxScenarioFileSize;
using kelvan::scenario::ReadScenarioFile;
using kelvan::scenario::TraceFile;

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ScenarioFile, ReadsTheStepsOfARegularFile) {
    testsupport::TempFolder folder;
    Write(folder / "run.jsonl", "{\"wait\": 1}\n\n{\"click\": \"OkButton\"}\n");
    std::ostringstream errors;
    const auto steps = ReadScenarioFile((folder / "run.jsonl").string(), errors);
    ASSERT_TRUE(steps) << errors.str();
    ASSERT_EQ(steps->size(), 2u);
    EXPECT_EQ((*steps)[1].line, 3);
    EXPECT_EQ(errors.str(), "");
}

struct BadFile {
    const char* name;
    // Makes the file in the folder and returns its path.
    std::function<std::string(const testsupport::TempFolder&)> make;
    std::string why;
};

void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class ScenarioFileRefuses : public testing::TestWithParam<BadFile> {};

// Each is refused at once with the file and the reason, instead of blocking, reading without
// end or running as an empty scenario.
TEST_P(ScenarioFileRefuses, SayingWhichFileAndWhy) {
    testsupport::TempFolder folder;
    const std::string path = GetParam().make(folder);
    std::ostringstream errors;
    EXPECT_FALSE(ReadScenarioFile(path, errors));
    EXPECT_NE(errors.str().find(path), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find(GetParam().why), std::string::npos) << errors.str();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioFileRefuses,
    testing::Values(BadFile{"EndlessDevice", [](const auto&) { return std::string("/dev/zero"); },
                            "not a regular file"},
                    BadFile{"Fifo",
                            [](const auto& f) {
                                const std::string path = (f / "pipe").string();
                                ::mkfifo(path.c_str(), 0600);
                                return path;
                            },
                            "not a regular file"},
                    BadFile{"Folder", [](const auto& f) { return f.Path().string(); }, "a folder"},
                    BadFile{"Missing", [](const auto& f) { return (f / "none.jsonl").string(); },
                            "No such file"},
                    BadFile{"Empty",
                            [](const auto& f) {
                                Write(f / "empty.jsonl", "");
                                return (f / "empty.jsonl").string();
                            },
                            "holds no steps"},
                    BadFile{"BlankLines",
                            [](const auto& f) {
                                Write(f / "blank.jsonl", "\n   \n\t\r\n\n");
                                return (f / "blank.jsonl").string();
                            },
                            "holds no steps"},
                    BadFile{"TooLarge",
                            [](const auto& f) {
                                Write(f / "large.jsonl",
                                      std::string(kMaxScenarioFileSize + 1, '\n'));
                                return (f / "large.jsonl").string();
                            },
                            "larger than 4 MiB"},
                    BadFile{"LongLine",
                            [](const auto& f) {
                                Write(f / "long.jsonl", "{\"wait\": 1}\n{\"click\": \"" +
                                                            std::string(5000, 'x') + "\"}\n");
                                return (f / "long.jsonl").string();
                            },
                            "line 2: longer than 4096 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TraceFile, AFullDiskIsReportedWithItsReason) {
    TraceFile trace;
    std::ostringstream errors;
    ASSERT_TRUE(trace.Open("/dev/full", errors)) << errors.str();
    for (int i = 0; i < 1000; ++i)
        trace.stream() << "{\"t\":0.000,\"scene\":\"StartingScene\"}\n" << std::flush;
    EXPECT_FALSE(trace.Close(errors));
    EXPECT_EQ(errors.str(),
              "kelvan-app: the trace /dev/full was not written in full: No space left on device\n");
}

TEST(TraceFile, AFileThatCannotBeMadeIsReportedAtOnce) {
    testsupport::TempFolder folder;
    const std::string path = (folder / "no-such-folder" / "trace.jsonl").string();
    TraceFile trace;
    std::ostringstream errors;
    EXPECT_FALSE(trace.Open(path, errors));
    EXPECT_EQ(errors.str(),
              "kelvan-app: cannot write the trace " + path + ": No such file or directory\n");
}

TEST(TraceFile, EveryLineWrittenToAFileIsThere) {
    testsupport::TempFolder folder;
    const std::string path = (folder / "trace.jsonl").string();
    TraceFile trace;
    std::ostringstream errors;
    ASSERT_TRUE(trace.Open(path, errors));
    trace.stream() << "{\"t\":0.000}\n";
    EXPECT_TRUE(trace.Close(errors));
    EXPECT_EQ(errors.str(), "");
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "{\"t\":0.000}");
}

}  // namespace
