#include "AppRun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

std::string AppRun::Dump() const {
    return "exit status " + std::to_string(status) + "\n" + errors + trace.Dump();
}

namespace {

AppRun RunApp(const std::string& scenario, const fs::path& dataDir, bool headless,
              const std::vector<std::string>& extraArgs) {
    AppRun run;
    const fs::path tracePath = dataDir / "trace.jsonl";
    const fs::path errorsPath = dataDir / "errors.txt";
    std::vector<std::string> args{KELVAN_APP_PATH};
    if (headless) args.push_back("--headless");
    args.insert(args.end(), {"--scenario", std::string(KELVAN_E2E_SCENARIOS) + "/" + scenario,
                             "--trace", tracePath.string(), "--data-dir", dataDir.string()});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        run.errors = "could not start kelvan-app";
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream traceFile(tracePath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(traceFile, line);)
        lines.push_back(line);
    run.trace = Trace(std::move(lines));
    std::ifstream errorsFile(errorsPath);
    std::stringstream e;
    e << errorsFile.rdbuf();
    run.errors = e.str();
    return run;
}

}  // namespace

AppRun RunScenario(const std::string& scenario, const fs::path& dataDir,
                   const std::vector<std::string>& extraArgs) {
    return RunApp(scenario, dataDir, true, extraArgs);
}

AppRun RunScenarioInWindow(const std::string& scenario, const fs::path& dataDir,
                           const std::vector<std::string>& extraArgs) {
    // No display and no sound card here: SDL must not go looking for either.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return RunApp(scenario, dataDir, false, extraArgs);
}

}  // namespace e2e
