#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>

#include <fstream>
#include <thread>

#include "backends/desktop/CommandVideoUrlResolver.h"
#include "tests/support/TempFolder.h"

namespace {

using backends::CommandVideoUrlResolver;
using namespace std::chrono_literals;

// An executable script in the folder; its arguments are written to "args" beside it.
std::string Script(const testsupport::TempFolder& folder, const std::string& name,
                   const std::string& body) {
    const std::string path = (folder / name).string();
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (folder / "args").string()
                        << "'\n"
                        << body << "\n";
    ::chmod(path.c_str(), 0700);
    return path;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(CommandVideoUrlResolver, WithNoCommandSetNothingIsResolved) {
    CommandVideoUrlResolver resolver("", 5s);
    EXPECT_EQ(resolver.Resolve("vidA", 720), std::nullopt);
}

TEST(CommandVideoUrlResolver, TheFirstLineTheCommandPrintsIsTheAddress) {
    testsupport::TempFolder folder;
    CommandVideoUrlResolver resolver(
        Script(folder, "resolve", "echo https://stream.example/$1.webm; echo second line"), 5s);
    EXPECT_EQ(resolver.Resolve("vidA", 720), "https://stream.example/vidA.webm");
    EXPECT_EQ(Read(folder / "args"), "vidA\n720\n");
}

TEST(CommandVideoUrlResolver, AnIdIsOneArgumentAndNeverReachesAShell) {
    testsupport::TempFolder folder;
    const std::string marker = (folder / "touched").string();
    CommandVideoUrlResolver resolver(Script(folder, "resolve", "echo https://s.example/x"), 5s);
    const std::string id = "a; touch " + marker + " $(touch " + marker + ")";
    EXPECT_TRUE(resolver.Resolve(id, 360));
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(Read(folder / "args"), id + "\n360\n");
}

TEST(CommandVideoUrlResolver, FailingSlowOrGarbledCommandsResolveNothing) {
    testsupport::TempFolder folder;
    struct Case {
        const char* name;
        const char* body;
    };
    const Case cases[] = {
        {"fails", "echo https://s.example/x; exit 3"},
        {"slow", "sleep 30; echo https://s.example/x"},
        {"chatty", "while true; do echo https://s.example/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx; done"},
        {"notAnAddress", "echo 'file:///etc/passwd'"},
        {"spaces", "echo 'https://s.example/a b'"},
        {"silent", "true"},
    };
    for (const Case& c : cases) {
        CommandVideoUrlResolver resolver(Script(folder, c.name, c.body), 300ms);
        EXPECT_EQ(resolver.Resolve("vidA", 720), std::nullopt) << c.name;
    }
    CommandVideoUrlResolver missing((folder / "no-such-command").string(), 1s);
    EXPECT_EQ(missing.Resolve("vidA", 720), std::nullopt);
}

TEST(CommandVideoUrlResolver, WhatASlowCommandStartedEndsWithIt) {
    testsupport::TempFolder folder;
    const std::string pidFile = (folder / "pid").string();
    CommandVideoUrlResolver resolver(
        Script(folder, "starter", "sleep 30 &\necho $! > '" + pidFile + "'\nwait"), 300ms);
    EXPECT_EQ(resolver.Resolve("vidA", 720), std::nullopt);
    const pid_t sleeper = std::stoi(Read(pidFile));
    // The killed process is gone once its new parent has reaped it.
    bool gone = false;
    for (int i = 0; i < 5000 && !gone; ++i) {
        gone = ::kill(sleeper, 0) != 0;
        if (!gone) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(gone) << "the command's own child still runs";
}

}  // namespace
