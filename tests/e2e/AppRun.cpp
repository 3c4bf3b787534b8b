#include "AppRun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

bool AppRun::HasInOrder(const std::vector<std::string>& fragments) const {
    std::size_t line = 0;
    for (const auto& fragment : fragments) {
        line = IndexOf(fragment, line);
        if (line == std::string::npos) return false;
        ++line;
    }
    return true;
}

int AppRun::Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : trace)
        n += l.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

std::size_t AppRun::IndexOf(const std::string& fragment, std::size_t from) const {
    for (std::size_t i = from; i < trace.size(); ++i)
        if (trace[i].find(fragment) != std::string::npos) return i;
    return std::string::npos;
}

double AppRun::TimeOf(const std::string& fragment, std::size_t after) const {
    const std::size_t i = IndexOf(fragment, after);
    if (i == std::string::npos) return -1;
    // Every line starts with {"t":SECONDS,
    return std::strtod(trace[i].c_str() + 5, nullptr);
}

std::string AppRun::Dump() const {
    std::string all = "exit status " + std::to_string(status) + "\n" + errors;
    for (const auto& l : trace)
        all += l + "\n";
    return all;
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
    for (std::string line; std::getline(traceFile, line);)
        run.trace.push_back(line);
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
