#include "backends/headless/ScriptedPermissions.h"

#include <fstream>

#include "engine/Engine.h"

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
    std::ofstream out(remembered_, std::ios::trunc);
    for (const auto& p : granted_)
        out << p << '\n';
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
