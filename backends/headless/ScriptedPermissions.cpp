#include "backends/headless/ScriptedPermissions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "backends/common/WriteAll.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace backends {

ScriptedPermissions::ScriptedPermissions(engine::Engine& engine, std::filesystem::path remembered)
    : engine_(engine), remembered_(std::move(remembered)) {
    if (remembered_.empty()) return;
    std::ifstream in(remembered_);
    // One permission name per line; anything else in the file is ignored.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.size() < 256) granted_.insert(line);
}

void ScriptedPermissions::GrantNow(std::string_view permission) {
    granted_.emplace(permission);
    Remember();
}

void ScriptedPermissions::Remember() const {
    if (remembered_.empty()) return;
    std::string text;
    for (const auto& p : granted_)
        text += p + '\n';
    // Owner-only, like every file of the data folder; a file left by an older run is narrowed.
    const int fd =
        ::open(remembered_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    ::fchmod(fd, 0600);
    if (!WriteAll(fd, text)) engine::Debug::LogWarning("Permissions: the answers were not kept");
    ::close(fd);
}

namespace {

// Plays the system dialog on the engine clock: focus away, then back with the answer.
class PermissionDialog : public engine::Component {
  public:
    engine::Routine Show(double seconds, std::function<void()> answer) {
        engine().SetFocus(false);
        co_await engine::RealSeconds{static_cast<float>(seconds)};
        answer();
        engine().SetFocus(true);
        engine().Destroy(gameObject());
    }
};

}  // namespace

void ScriptedPermissions::Request(std::string_view permission) {
    ++requests_;
    const std::string name(permission);
    if (answer == Answer::DenyForever) return;  // answered at once, no dialog, no focus change
    auto& host = engine_.CreateObject("PermissionDialog");
    engine_.DontDestroyOnLoad(host);
    auto& dialog = host.AddComponent<PermissionDialog>();
    dialog.StartRoutine(dialog.Show(dialogSeconds, [this, name] {
        if (answer == Answer::Grant) GrantNow(name);
    }));
}

}  // namespace backends
