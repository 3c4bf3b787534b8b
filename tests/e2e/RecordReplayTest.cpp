// A session in the window recorded with --record replays headless to the same trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppRun.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The trace lines a recording must bring back: packets, scenes and popups, with their times.
std::vector<std::string> Replayable(const Trace& trace) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const auto& line = trace[i];
        if (!line.is_object()) continue;
        for (const char* key : {"tx", "rx", "scene", "shown", "hidden"})
            if (line.contains(key)) out.push_back(trace.Text(i));
    }
    return out;
}

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class RecordReplay : public ::testing::TestWithParam<const char*> {};

// A scripted session in the window (clicks, the joystick, the toy's button, the permission
// answer) is recorded, and the recording run headless on a fresh data folder gives the same
// packets, scenes and popups at the same times.
TEST_P(RecordReplay, TheRecordingReplaysHeadlessToTheSameTrace) {
    DataDir windowData, replayData, files;
    const fs::path recording = files / "session.jsonl";
    const AppRun window =
        RunScenarioInWindow(GetParam(), windowData.Path(), {"--record", recording.string()});
    ASSERT_EQ(window.status, 0) << window.Dump();
    const auto steps = Lines(recording);
    ASSERT_FALSE(steps.empty());
    bool clicked = false;
    for (const std::string& step : steps)
        clicked = clicked || step.starts_with("{\"click\":");
    EXPECT_TRUE(clicked) << "the clicks are recorded by object";

    const std::string relative = fs::relative(recording, fs::path(KELVAN_E2E_SCENARIOS)).string();
    const AppRun replay = RunScenario(relative, replayData.Path());
    ASSERT_EQ(replay.status, 0) << replay.Dump();
    const auto original = Replayable(window.trace);
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(Replayable(replay.trace), original);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordReplay,
                         ::testing::Values("first_launch.jsonl", "drive-first-visit.jsonl"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             std::erase(name, '_');
                             return name;
                         });

// A person's recording starts with every permission granted, as the desktop has them: its
// replay goes from the surface warning to the toy without the location popup.
TEST(RecordReplay, APersonsRecordingReplaysWithTheDesktopsPermissions) {
    DataDir data, files;
    const fs::path recording = files / "person.jsonl";
    std::ofstream(recording) << R"({"permission": "granted"}
{"until": "interactable", "object": "understandButton", "timeout": 60}
{"click": "understandButton"}
{"until": "shown", "object": "toyDetectedPressButtonPopup", "timeout": 30}
)";
    const std::string relative = fs::relative(recording, fs::path(KELVAN_E2E_SCENARIOS)).string();
    const AppRun replay = RunScenario(relative, data.Path());
    ASSERT_EQ(replay.status, 0) << replay.Dump();
    EXPECT_EQ(replay.trace.Count({"shown", "locationPermissionPopup"}), 0) << replay.Dump();
}

TEST(RecordOption, NeedsTheWindow) {
    DataDir data, files;
    const AppRun run =
        RunScenario("first_launch.jsonl", data.Path(), {"--record", (files / "r.jsonl").string()});
    EXPECT_EQ(run.status, 2) << run.Dump();
    EXPECT_NE(run.errors.find("--record needs the window"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace e2e
