#include "scenario/ScenarioRunner.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "protocol/HexText.h"
#include "scenario/TraceWriter.h"

namespace kelvan::scenario {

namespace {

bool IsInteractable(engine::Engine& engine, const std::string& name) {
    for (engine::GameObject* o : engine.FindAll(name, false))
        if (auto* s = o->GetComponent<engine::Selectable>();
            s && s->isActiveAndEnabled() && s->IsInteractable())
            return true;
    return false;
}

// The point on the screen and inside the view of every scroll area around the object.
bool InView(engine::Engine& engine, const engine::GameObject& object, engine::Vector2 point) {
    const float width = static_cast<float>(engine.screen().width);
    const float height = static_cast<float>(engine.screen().height);
    bool seen = point.x >= 0 && point.x <= width && point.y >= 0 && point.y <= height;
    for (const engine::GameObject* up = object.parent(); seen && up; up = up->parent())
        if (up->GetComponent<engine::ScrollRect>()) seen = up->ContainsScreenPoint(point);
    return seen;
}

// Shown with its centre (or the middle of its link, as last drawn) in view.
bool IsVisible(engine::Engine& engine, const std::string& name, const std::string& link) {
    for (engine::GameObject* o : engine.FindAll(name, false)) {
        if (link.empty()) {
            if (InView(engine, *o, o->ScreenCenter())) return true;
            continue;
        }
        if (const auto* label = o->GetComponent<engine::Text>())
            for (const engine::TextLinkBox& box : label->linkBoxes)
                if (engine::LinkId(*label, box.link) == link &&
                    InView(engine, *o, box.screenRect.Center()))
                    return true;
    }
    return false;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
}

}  // namespace

ScenarioRunner::ScenarioRunner(engine::Engine& engine, ScenarioWorld& world, TraceWriter& trace)
    : engine_(engine), world_(world), trace_(trace) {}

void ScenarioRunner::PacketWritten(std::span<const std::uint8_t> packet) {
    written_.emplace_back(packet.begin(), packet.end());
}

void ScenarioRunner::Frame() {
    engine_.StepFrames(1);
    if (drawEveryFrame_ && layOut) layOut();
    if (afterFrame) afterFrame();
}

engine::Result<> ScenarioRunner::RunUntil(const Step& step, const std::function<bool()>& condition,
                                          const std::string& what) {
    const double deadline = engine_.time().timeAsDouble + step.timeout;
    while (!condition()) {
        if (engine_.time().timeAsDouble >= deadline - 1e-9)
            return engine::Error(what + " did not happen within " + Seconds(step.timeout));
        Frame();
    }
    return {};
}

engine::Result<> ScenarioRunner::RunStep(const Step& step) {
    using Kind = Step::Kind;
    engine::testing::UiDriver ui(engine_);
    switch (step.kind) {
        case Kind::Wait: {
            const int frames =
                static_cast<int>(std::ceil(step.seconds / engine_.FixedStep() - 1e-9));
            for (int i = 0; i < frames; ++i)
                Frame();
            return {};
        }
        case Kind::UntilShown:
            return RunUntil(
                step, [&] { return ui.IsActive(step.target); }, "\"" + step.target + "\" shown");
        case Kind::UntilHidden:
            return RunUntil(
                step, [&] { return !ui.IsActive(step.target); }, "\"" + step.target + "\" hidden");
        case Kind::UntilInteractable:
            return RunUntil(
                step, [&] { return IsInteractable(engine_, step.target); },
                "\"" + step.target + "\" interactable");
        case Kind::UntilVisible:
            return RunUntil(
                step, [&] { return IsVisible(engine_, step.target, step.link); },
                "\"" + step.target + "\"" +
                    (step.link.empty() ? "" : " link \"" + step.link + "\"") + " visible");
        case Kind::UntilScene:
            return RunUntil(
                step,
                [&] {
                    const engine::Scene* active = engine_.GetActiveScene();
                    return active && active->name() == step.target;
                },
                "scene \"" + step.target + "\" active");
        case Kind::UntilTx: {
            const std::size_t from = written_.size();
            return RunUntil(
                step,
                [&] {
                    for (std::size_t i = from; i < written_.size(); ++i)
                        if (written_[i] == step.packet) return true;
                    return false;
                },
                "packet " + FormatHexBytes(step.packet) + " written");
        }
        case Kind::Click: {
            auto result = ui.Click(step.target);
            if (afterFrame) afterFrame();
            if (!result)
                return engine::Error("click \"" + step.target + "\": " + result.error().text());
            return {};
        }
        case Kind::ClickLink: {
            if (layOut) layOut();
            auto result = ui.ClickLink(step.target, step.link);
            if (afterFrame) afterFrame();
            if (!result)
                return engine::Error("click \"" + step.target + "\" link \"" + step.link +
                                     "\": " + result.error().text());
            return {};
        }
        case Kind::Scroll: {
            auto result = ui.Scroll(step.target, static_cast<float>(step.notches));
            if (afterFrame) afterFrame();
            if (!result)
                return engine::Error("scroll \"" + step.target + "\": " + result.error().text());
            return {};
        }
        case Kind::Hover: {
            auto result = ui.Hover(step.target);
            if (afterFrame) afterFrame();
            if (!result)
                return engine::Error("hover \"" + step.target + "\": " + result.error().text());
            return {};
        }
        case Kind::Back:
            engine_.input().BackKey();
            Frame();
            return {};
        case Kind::Joystick:
            return world_.Joystick(step.stick);
        case Kind::Focus:
            engine_.SetFocus(step.flag);
            return {};
        case Kind::Pause:
            engine_.SetPaused(step.flag);
            return {};
        case Kind::Permission:
            return world_.Permission(step.target);
        case Kind::Bluetooth:
            return world_.Bluetooth(step.flag);
        case Kind::Toy:
            return world_.Toy(step);
        case Kind::Faults:
            return world_.Faults(step.faults);
        case Kind::Draw:
            drawEveryFrame_ = step.flag;
            if (drawEveryFrame_ && layOut) layOut();
            return {};
    }
    return engine::Error("unknown step");
}

int ScenarioRunner::Run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        const engine::Result<> done = RunStep(step);
        if (!done) {
            trace_.Write(
                engine_.time().timeAsDouble,
                {{"error", "line " + std::to_string(step.line) + ": " + done.error().text()}});
            return 1;
        }
    }
    return 0;
}

}  // namespace kelvan::scenario
