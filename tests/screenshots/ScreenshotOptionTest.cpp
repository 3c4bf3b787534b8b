#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/screenshots/VideoFrames.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace screenshots {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// The first launch until the starting scene is up, and until the surface warning shows.
constexpr const char* kEndsAtStart =
    R"({"until": "scene", "scene": "StartingScene", "timeout": 1})";
constexpr const char* kEndsAtSurfaceWarning =
    R"({"until": "scene", "scene": "SplashScene", "timeout": 60}
{"until": "interactable", "object": "understandButton", "timeout": 20}
)";

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class ScreenshotOption : public ::testing::Test {
  protected:
    // Runs kelvan-app with its window on the dummy driver through the scenario text; the exit
    // status, and the picture written to OUT.
    int RunWithScreenshot(const std::string& name, const std::string& scenario) {
        const fs::path scenarioFile = folder / (name + ".jsonl");
        std::ofstream(scenarioFile) << scenario;
        const fs::path dataDir = folder / (name + "-data");
        fs::create_directories(dataDir);
        std::vector<std::string> args{KELVAN_APP_PATH,
                                      "--scenario",
                                      scenarioFile.string(),
                                      "--screenshot",
                                      Picture(name).string(),
                                      "--data-dir",
                                      dataDir.string(),
                                      "--window",
                                      std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                      "--no-toy-window"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    fs::path Picture(const std::string& name) const { return folder / (name + ".png"); }

    static Surface Load(const fs::path& file) {
        Surface loaded(IMG_Load(file.c_str()));
        if (!loaded) return loaded;
        return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    static std::vector<Uint32> PixelsOf(const SDL_Surface& s) {
        std::vector<Uint32> pixels;
        for (int y = 0; y < s.h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
            pixels.insert(pixels.end(), row, row + s.w);
        }
        return pixels;
    }

    testsupport::TempFolder folder;
};

TEST_F(ScreenshotOption, WritesThePictureOfTheWindowWhereTheScenarioEnded) {
    ASSERT_EQ(RunWithScreenshot("start", kEndsAtStart), 0);
    ASSERT_EQ(RunWithScreenshot("surface", kEndsAtSurfaceWarning), 0);
    const Surface start = Load(Picture("start"));
    const Surface surface = Load(Picture("surface"));
    ASSERT_TRUE(start) << "no PNG at " << Picture("start");
    ASSERT_TRUE(surface) << "no PNG at " << Picture("surface");
    for (const SDL_Surface* s : {start.get(), surface.get()}) {
        EXPECT_EQ(s->w, kWidth);
        EXPECT_EQ(s->h, kHeight);
    }
    const std::vector<Uint32> startPixels = PixelsOf(*start);
    const std::vector<Uint32> surfacePixels = PixelsOf(*surface);
    EXPECT_GT(std::set<Uint32>(startPixels.begin(), startPixels.end()).size(), 1u)
        << "the starting screen came out as one colour";
    EXPECT_GT(std::set<Uint32>(surfacePixels.begin(), surfacePixels.end()).size(), 1u)
        << "the surface warning came out as one colour";
    EXPECT_NE(startPixels, surfacePixels)
        << "two scenarios that end on different screens gave the same picture";
}

TEST_F(ScreenshotOption, AFailedScenarioExitsWithOneAndStillWritesItsLastFrame) {
    EXPECT_EQ(
        RunWithScreenshot("fails", R"({"until": "shown", "object": "noSuchPopup", "timeout": 1})"),
        1);
    const Surface picture = Load(Picture("fails"));
    ASSERT_TRUE(picture) << "no PNG at " << Picture("fails");
    EXPECT_EQ(picture->w, kWidth);
    EXPECT_EQ(picture->h, kHeight);
}

TEST_F(ScreenshotOption, ThePictureShowsTheVideoThatPlaysThenAtItsFrameOfThatTime) {
    // The tutorial's picture fills the whole window.
    ASSERT_EQ(RunWithScreenshot("tutorial",
                                R"({"until": "scene", "scene": "IntroVideoScene", "timeout": 5}
{"until": "shown", "object": "videoGO", "timeout": 10}
{"wait": 2})"),
              0);
    const Surface picture = Load(Picture("tutorial"));
    ASSERT_TRUE(picture) << "no PNG at " << Picture("tutorial");
    const CellMeans drawn = MeansOf(PixelsOf(*picture), picture->w, picture->h);
    const std::filesystem::path video =
        std::filesystem::path(KELVAN_BUILD_ASSETS_DIR) / "Video/TutorialVideo.webm";
    const std::vector<CellMeans> near = MeansOfFramesBetween(video, 1.8, 2.3);
    ASSERT_FALSE(near.empty()) << "cannot read " << video;
    EXPECT_TRUE(std::any_of(near.begin(), near.end(), [&](const CellMeans& frame) {
        return SameCells(drawn, frame, 12);
    })) << "the picture is not the video's frame at 2 s";
}

}  // namespace
}  // namespace screenshots
