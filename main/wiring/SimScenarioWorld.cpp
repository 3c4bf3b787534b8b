#include "main/wiring/SimScenarioWorld.h"

#include "backends/headless/ScriptedPermissions.h"
#include "engine/Engine.h"
#include "engine/ui/Joystick.h"
#include "sim/ToyActions.h"
#include "sim/VirtualWorld.h"

namespace kelvan {

engine::Result<> SimScenarioWorld::Toy(const scenario::Step& step) {
    return sim::ApplyToyAction(*world_, step.target, step.at[0], step.at[1], step.level);
}

engine::Result<> SimScenarioWorld::Permission(const std::string& answer) {
    using Answer = backends::ScriptedPermissions::Answer;
    Answer scripted = Answer::Grant;
    if (answer == "granted") {
        if (!permissions_) return {};  // the desktop's permissions read granted already
        permissions_->GrantEverything();
        return {};
    }
    if (answer == "grant")
        scripted = Answer::Grant;
    else if (answer == "deny")
        scripted = Answer::Deny;
    else if (answer == "deny_forever")
        scripted = Answer::DenyForever;
    else
        return engine::Error("unknown permission answer \"" + answer + "\"");
    if (!permissions_)
        return engine::Error("the desktop grants every permission itself; there is none to answer");
    permissions_->answer = scripted;
    return {};
}

engine::Result<> SimScenarioWorld::Bluetooth(bool on) {
    if (on)
        world_->control().RadioOn();
    else
        world_->control().RadioOff();
    return {};
}

engine::Result<> SimScenarioWorld::Faults(const scenario::FaultRates& rates) {
    sim::FaultSettings settings;
    settings.dropProbability = rates.drop;
    settings.duplicateProbability = rates.duplicate;
    settings.truncateProbability = rates.truncate;
    settings.meanSecondsBetweenDisconnects = rates.disconnectEvery;
    settings.writeFailureProbability = rates.writeFail;
    settings.delayProbability = rates.delay;
    settings.delaySeconds = rates.delaySeconds;
    settings.connectFailureProbability = rates.connectFail;
    world_->ConfigureFaults(settings);
    return {};
}

// Holds the pointer where the on-screen joystick reads (h, v), or lets go, through the
// engine's input as a finger would.
engine::Result<> SimScenarioWorld::Joystick(std::optional<std::array<float, 2>> axes) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return engine::Error("no app is running");
    engine::Input& input = engine->input();
    if (!axes) {
        // Also when the press is still queued for the next frame: the finger lifts after it.
        input.PointerUp(input.pointerPosition());
        return {};
    }
    const auto* stick = engine->FindObjectOfType<engine::Joystick>();
    if (!stick) return engine::Error("there is no on-screen joystick in this scene");
    const engine::Vector2 point = stick->ScreenPointFor((*axes)[0], (*axes)[1]);
    if (input.GetPointer())
        input.PointerMove(point);
    else
        input.PointerDown(point);
    return {};
}

}  // namespace kelvan
