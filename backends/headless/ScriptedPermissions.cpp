#include "backends/headless/ScriptedPermissions.h"

#include "engine/Engine.h"

namespace backends {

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
        if (answer == Answer::Grant) granted_.insert(name);
    }));
}

}  // namespace backends
