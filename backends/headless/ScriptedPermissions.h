#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "engine/Component.h"
#include "platform/Permissions.h"

namespace engine {
class Engine;
}

namespace backends {

// Permissions answered by script, for tests and scenarios. A request shows a "system dialog":
// the app loses focus for dialogSeconds, then regains it with the answer applied. Answers:
// grant, deny (asked again next time), deny_forever (answered at once, without a dialog).
class ScriptedPermissions : public platform::Permissions {
  public:
    enum class Answer { Grant, Deny, DenyForever };

    // With a file, granted permissions are remembered across runs, as a phone remembers them.
    explicit ScriptedPermissions(engine::Engine& engine, std::filesystem::path remembered = {});

    Answer answer = Answer::Grant;
    double dialogSeconds = 1.0;
    void GrantNow(std::string_view permission);
    // Every permission reads granted from now on, as on a desktop.
    void GrantEverything() { grantsEverything_ = true; }
    int requests() const { return requests_; }
    int settingsOpened() const { return settingsOpened_; }

    bool IsGranted(std::string_view permission) const override {
        return grantsEverything_ || granted_.contains(std::string(permission));
    }
    void Request(std::string_view permission) override;
    std::string PackageName() const override { return "com.larkworks.kelvane"; }
    bool OpenAppSettings() override {
        ++settingsOpened_;
        return true;
    }

  private:
    void Remember() const;

    engine::Engine& engine_;
    std::filesystem::path remembered_;
    std::set<std::string> granted_;
    int requests_ = 0;
    int settingsOpened_ = 0;
    bool grantsEverything_ = false;
};

}  // namespace backends
