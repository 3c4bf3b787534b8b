#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "scenario/ScenarioRunner.h"

namespace engine {
class Engine;
}

namespace kelvan {

// Writes what is done to the app as a scenario file that replays it: the clicks by object
// path, the on-screen joystick's axes, the back key, the toy, permission, Bluetooth and fault
// steps, with the waits between them in frames of the app's fixed step.
class SessionRecorder {
  public:
    SessionRecorder(engine::Engine& engine, std::ostream& out);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // After every frame: the click of the frame, the joystick and the back key.
    void AfterFrame();
    // A step done from outside between frames, now.
    void Between(const nlohmann::ordered_json& step);

  private:
    // The step, starting at that frame and taking that many.
    void Write(const nlohmann::ordered_json& step, std::int64_t start, int frames);
    std::int64_t Frame() const;

    engine::Engine& engine_;
    std::ostream& out_;
    std::int64_t reached_ = 0;  // the frame the replay stands at after the steps written
    std::optional<std::string> clicked_;
    std::optional<std::array<float, 2>> axes_;
};

// A scenario world that records each step it does; the joystick is left to the recorder's
// own reading of the stick, which a person's hand moves too.
class RecordingScenarioWorld final : public scenario::ScenarioWorld {
  public:
    RecordingScenarioWorld(std::unique_ptr<scenario::ScenarioWorld> inner,
                           SessionRecorder& recorder)
        : inner_(std::move(inner)), recorder_(recorder) {}
    engine::Result<> Toy(const scenario::Step& step) override;
    engine::Result<> Permission(const std::string& answer) override;
    engine::Result<> Bluetooth(bool on) override;
    engine::Result<> Faults(const scenario::FaultRates& rates) override;
    engine::Result<> Joystick(std::optional<std::array<float, 2>> axes) override {
        return inner_->Joystick(axes);
    }

  private:
    std::unique_ptr<scenario::ScenarioWorld> inner_;
    SessionRecorder& recorder_;
};

}  // namespace kelvan
