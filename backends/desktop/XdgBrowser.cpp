#include "backends/desktop/XdgBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/Log.h"

extern char** environ;

namespace backends {

bool XdgBrowser::OpenURL(const std::string& url) {
    // Only web pages: anything else (a file path, an option) could make xdg-open do other things.
    if (!(url.starts_with("https://") || url.starts_with("http://")) ||
        url.find_first_of("\n\r") != std::string::npos) {
        engine::Debug::LogWarning("XdgBrowser: not a web address, not opened");
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        engine::Debug::LogError("XdgBrowser: xdg-open could not be started");
        return false;
    }
    // xdg-open hands the address over and returns; waiting keeps no zombie behind.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace backends
