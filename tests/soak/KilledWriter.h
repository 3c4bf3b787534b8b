#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace soak {

// How many kills a crash test makes: a few in `./kelvan test`, a thousand in `./kelvan soak`.
inline int KillRounds(int shortRun) {
    const char* soak = std::getenv("KELVAN_SOAK");
    return soak && *soak && std::string(soak) != "0" ? 1000 : shortRun;
}

// Runs writer in a child process and kills it with SIGKILL after a random delay of up to
// maxDelay; returns the numbers the writer reported on its pipe (each one written after the
// step it names was complete), in order.
inline std::vector<int> RunAndKill(const std::function<void(int reportFd)>& writer,
                                   std::mt19937& random, std::chrono::microseconds maxDelay) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(fds[0]);
        writer(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::uniform_int_distribution<long> delay(0, maxDelay.count());
    // A real wait: the point of the kill is to land anywhere in the writer's system calls.
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::vector<int> reported;
    int number = 0;
    while (::read(fds[0], &number, sizeof number) == static_cast<ssize_t>(sizeof number))
        reported.push_back(number);
    ::close(fds[0]);
    // A writer that stopped by itself failed: only the kill may end it.
    if (!WIFSIGNALED(status)) reported.push_back(-1);
    return reported;
}

inline void Report(int fd, int number) {
    if (::write(fd, &number, sizeof number) != static_cast<ssize_t>(sizeof number)) ::_exit(4);
}

}  // namespace soak
