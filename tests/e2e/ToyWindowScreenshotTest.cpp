#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

int RunApp(std::vector<std::string> args) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    args.insert(args.begin(), KELVAN_APP_PATH);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

TEST(ToyWindowScreenshot, ScenarioRunWritesTheToyWindowAsPng) {
    testsupport::TempFolder data;
    const std::string picture = (data / "toy.png").string();
    const int status =
        RunApp({"--scenario", std::string(KELVAN_E2E_SCENARIOS) + "/knocked_over.jsonl",
                "--screenshot-toy", picture, "--data-dir", data.Path().string()});
    ASSERT_EQ(status, 0);
    std::ifstream file(picture, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 24u);
    const std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
    // The first chunk is the header with the picture's width and height: the toy window's.
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian(bytes, 16), 480u);
    EXPECT_EQ(BigEndian(bytes, 20), 720u);
}

TEST(ToyWindowScreenshot, NoToyWindowMeansNoToyPicture) {
    testsupport::TempFolder data;
    const std::string picture = (data / "toy.png").string();
    const int status =
        RunApp({"--scenario", std::string(KELVAN_E2E_SCENARIOS) + "/second_launch.jsonl",
                "--no-toy-window", "--screenshot-toy", picture});
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(std::ifstream(picture).good());
}

// A picture lost on a full disk used to leave the run's status at 0.
TEST(ToyWindowScreenshot, APictureThatCannotBeWrittenFailsTheRun) {
    for (const char* option : {"--screenshot", "--screenshot-toy"}) {
        testsupport::TempFolder data;
        const int status =
            RunApp({"--scenario", std::string(KELVAN_E2E_SCENARIOS) + "/starts.jsonl", option,
                    "/dev/full", "--data-dir", data.Path().string()});
        EXPECT_EQ(status, 3) << option;
    }
}

}  // namespace
