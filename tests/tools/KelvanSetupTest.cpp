// ./kelvan setup against stand-ins for dpkg-query, apt-get, sudo and sleep on the PATH: no
// package is installed, and no real time passes while it waits.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

struct SetupRun {
    int status = -1;
    std::string errors;
    std::string aptCalls;  // one line per call of apt-get
    std::string sleeps;    // one line per call of sleep
};

// Runs ./kelvan setup with an apt-get that fails with lockMessage on its first `busy` calls.
SetupRun RunSetup(int busy, const std::string& lockMessage, const std::string& lockWait) {
    testsupport::TempFolder folder;
    const fs::path bin = folder / "bin";
    fs::create_directory(bin);
    const std::string log = (folder / "apt.log").string();
    const std::string sleeps = (folder / "sleep.log").string();
    const std::string count = (folder / "count").string();
    WriteScript(bin / "dpkg-query", "exit 0\n");
    WriteScript(bin / "sudo", "exec \"$@\"\n");
    WriteScript(bin / "sleep", "echo \"$1\" >> " + sleeps + "\n");
    WriteScript(bin / "apt-get", "n=$(cat " + count + " 2>/dev/null || echo 0)\n" +
                                     "echo $((n + 1)) > " + count + "\n" + "echo \"$*\" >> " + log +
                                     "\n" + "if [ \"$n\" -lt " + std::to_string(busy) +
                                     " ]; then echo 'E: " + lockMessage + "' >&2; exit 100; fi\n");
    const std::string path = bin.string() + ":" + std::getenv("PATH");
    const std::string errors = (folder / "errors").string();

    std::vector<std::string> args{"/bin/bash", KELVAN_SCRIPT, "setup"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"PATH=" + path, "KELVAN_LOCK_WAIT=" + lockWait,
                                 "HOME=" + folder.Path().string()};
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    SetupRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.errors = Read(errors);
    run.aptCalls = Read(log);
    run.sleeps = Read(sleeps);
    return run;
}

int Lines(const std::string& text) {
    int n = 0;
    for (const char c : text)
        n += c == '\n';
    return n;
}

const std::string kListsLock =
    "Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)";
const std::string kFrontendLock =
    "Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another "
    "process using it?";

TEST(KelvanSetup, WaitsWhileAnotherInstallHoldsThePackageLock) {
    for (const std::string& lock : {kListsLock, kFrontendLock}) {
        const SetupRun run = RunSetup(2, lock, "600");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.sleeps, "5\n5\n") << run.errors;
        // Twice refused, then the update and the install.
        ASSERT_EQ(Lines(run.aptCalls), 4) << run.aptCalls;
        EXPECT_NE(run.aptCalls.find("update"), std::string::npos);
        EXPECT_NE(run.aptCalls.find("-o DPkg::Lock::Timeout=590 install -y -q"), std::string::npos)
            << "the install waits on dpkg's lock for what is left of the limit\n"
            << run.aptCalls;
        EXPECT_NE(run.errors.find("another package install holds the package lock; waiting"),
                  std::string::npos)
            << run.errors;
        EXPECT_EQ(run.errors.find("E: "), std::string::npos) << "a lock it waits out is no error";
    }
}

TEST(KelvanSetup, GivesUpAtItsLimitAndSaysWhy) {
    const SetupRun run = RunSetup(1000, kListsLock, "15");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.sleeps, "5\n5\n5\n");
    EXPECT_EQ(Lines(run.aptCalls), 4) << "no install after the update failed";
    EXPECT_NE(run.errors.find("E: " + kListsLock), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("still holds the package lock after 15 s"), std::string::npos)
        << run.errors;
}

TEST(KelvanSetup, AnyOtherFailureStopsAtOnce) {
    const SetupRun run = RunSetup(1000, "The repository does not have a Release file.", "600");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.sleeps, "");
    EXPECT_EQ(Lines(run.aptCalls), 1);
    EXPECT_NE(run.errors.find("E: The repository does not have a Release file."), std::string::npos)
        << run.errors;
}

}  // namespace
