#include "main/wiring/SessionRecorder.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Joystick.h"

namespace kelvan {

namespace {

// A click is a press in one frame and its release in the next.
constexpr int kClickFrames = 2;

}  // namespace

SessionRecorder::SessionRecorder(engine::Engine& engine, std::ostream& out)
    : engine_(engine), out_(out), reached_(engine.time().frameCount) {
    engine_.eventSystem().onClick = [this](engine::GameObject& clicked) {
        clicked_ = clicked.Path();
    };
}

SessionRecorder::~SessionRecorder() {
    engine_.eventSystem().onClick = nullptr;
    // The replay runs on as long as the session did after its last step.
    const std::int64_t wait = Frame() - reached_;
    if (wait > 0)
        out_ << nlohmann::ordered_json{{"wait", static_cast<double>(wait) * engine_.FixedStep()}}
                    .dump()
             << "\n";
    out_.flush();
}

std::int64_t SessionRecorder::Frame() const {
    return engine_.time().frameCount;
}

void SessionRecorder::Write(const nlohmann::ordered_json& step, std::int64_t start, int frames) {
    const std::int64_t wait = std::max<std::int64_t>(0, start - reached_);
    // A whole number of fixed steps, which the replay counts back exactly.
    if (wait > 0)
        out_ << nlohmann::ordered_json{{"wait", static_cast<double>(wait) * engine_.FixedStep()}}
                    .dump()
             << "\n";
    out_ << step.dump() << "\n";
    reached_ = std::max(reached_, start) + frames;
}

void SessionRecorder::Between(const nlohmann::ordered_json& step) {
    Write(step, Frame(), 0);
}

void SessionRecorder::AfterFrame() {
    const std::int64_t frame = Frame();
    // The stick read in this frame was set before it.
    std::optional<std::array<float, 2>> axes;
    if (const auto* stick = engine_.FindObjectOfType<engine::Joystick>())
        if (stick->IsTouched()) axes = std::array<float, 2>{stick->Horizontal(), stick->Vertical()};
    if (axes != axes_) {
        axes_ = axes;
        Write({{"joystick", axes ? nlohmann::ordered_json{(*axes)[0], (*axes)[1]}
                                 : nlohmann::ordered_json(nullptr)}},
              frame - 1, 0);
    }
    if (clicked_) {
        Write({{"click", *clicked_}}, frame - kClickFrames, kClickFrames);
        clicked_.reset();
    }
    if (engine_.input().GetBackKeyDown()) Write({{"back", true}}, frame - 1, 1);
}

engine::Result<> RecordingScenarioWorld::Toy(const scenario::Step& step) {
    nlohmann::ordered_json json{{"toy", step.target}};
    if (step.target == "ball") json["at"] = {step.at[0], step.at[1]};
    if (step.target == "battery" || step.target == "squeak") json["level"] = step.level;
    recorder_.Between(json);
    return inner_->Toy(step);
}

engine::Result<> RecordingScenarioWorld::Permission(const std::string& answer) {
    recorder_.Between({{"permission", answer}});
    return inner_->Permission(answer);
}

engine::Result<> RecordingScenarioWorld::Bluetooth(bool on) {
    recorder_.Between({{"bluetooth", on}});
    return inner_->Bluetooth(on);
}

engine::Result<> RecordingScenarioWorld::Faults(const scenario::FaultRates& rates) {
    recorder_.Between({{"faults",
                        {{"drop", rates.drop},
                         {"duplicate", rates.duplicate},
                         {"truncate", rates.truncate},
                         {"disconnect_every", rates.disconnectEvery},
                         {"write_fail", rates.writeFail},
                         {"delay", rates.delay},
                         {"delay_seconds", rates.delaySeconds},
                         {"connect_fail", rates.connectFail}}}});
    return inner_->Faults(rates);
}

}  // namespace kelvan
