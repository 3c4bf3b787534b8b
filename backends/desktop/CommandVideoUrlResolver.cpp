#include "backends/desktop/CommandVideoUrlResolver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace backends {

namespace {

constexpr std::size_t kMaxOutput = 8192;
constexpr std::size_t kMaxAddress = 4096;

bool IsStreamAddress(const std::string& line) {
    if (line.empty() || line.size() > kMaxAddress) return false;
    if (!line.starts_with("https://") && !line.starts_with("http://")) return false;
    for (unsigned char c : line)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

std::optional<std::string> CommandVideoUrlResolver::Resolve(const std::string& videoId,
                                                            int verticalResolution) {
    if (command_.empty() || videoId.empty() || videoId.size() > 256) return std::nullopt;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string resolution = std::to_string(verticalResolution);
    std::vector<char*> argv = {const_cast<char*>(command_.c_str()),
                               const_cast<char*>(videoId.c_str()),
                               const_cast<char*>(resolution.c_str()), nullptr};
    // A group of its own, so that what the command starts ends with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int spawned =
        ::posix_spawnp(&child, command_.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return std::nullopt;
    }

    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + timeLimit_;
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd waiting{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[1024];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        output.append(buffer, static_cast<std::size_t>(got));
        if (output.size() > kMaxOutput) {
            timedOut = true;  // a command that prints without end is stopped like a slow one
            break;
        }
    }
    ::close(pipeEnds[0]);
    if (timedOut) ::kill(-child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Whatever the command left running in its group goes too.
    ::kill(-child, SIGKILL);
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;

    std::string line = output.substr(0, output.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!IsStreamAddress(line)) return std::nullopt;
    return line;
}

}  // namespace backends
