#include "scenario/ScenarioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace kelvan::scenario {

namespace {

// Closes the file descriptor when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string Why(int error) {
    return std::strerror(error);
}

// The whole file, or why it is not read. Opened without blocking and checked on the open
// descriptor, so a FIFO or a device such as /dev/zero is refused, never waited on or read
// without end.
std::optional<std::string> ReadRegularFile(const std::string& path, std::string& why) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        why = Why(errno);
        return std::nullopt;
    }
    struct stat facts {};
    if (::fstat(file.get(), &facts) != 0) {
        why = Why(errno);
        return std::nullopt;
    }
    if (!S_ISREG(facts.st_mode)) {
        why = S_ISDIR(facts.st_mode) ? "a folder, not a scenario file" : "not a regular file";
        return std::nullopt;
    }
    const std::string tooLarge =
        "larger than " + std::to_string(kMaxScenarioFileSize / (1024 * 1024)) + " MiB";
    if (static_cast<std::size_t>(facts.st_size) > kMaxScenarioFileSize) {
        why = tooLarge;
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = Why(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (text.size() + static_cast<std::size_t>(got) > kMaxScenarioFileSize) {
            why = tooLarge;
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

}  // namespace

std::optional<std::vector<Step>> ReadScenarioFile(const std::string& path, std::ostream& errors) {
    std::string why;
    const auto text = ReadRegularFile(path, why);
    if (!text) {
        errors << "kelvan-app: cannot read the scenario " << path << ": " << why << "\n";
        return std::nullopt;
    }
    auto parsed = ParseScenario(*text);
    if (auto* bad = std::get_if<ParseError>(&parsed)) {
        errors << "kelvan-app: " << path;
        if (bad->line > 0) errors << " line " << bad->line;
        errors << ": " << bad->message << "\n";
        return std::nullopt;
    }
    return std::get<std::vector<Step>>(std::move(parsed));
}

}  // namespace kelvan::scenario
