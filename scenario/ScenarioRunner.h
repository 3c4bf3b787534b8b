#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Result.h"
#include "scenario/Scenario.h"

namespace engine {
class Engine;
}

namespace kelvan::scenario {

class TraceWriter;

// What a scenario can do outside the app: the toy, the phone's permission answer and its
// Bluetooth switch, link faults and the on-screen joystick. Each is done, or says why not.
class ScenarioWorld {
  public:
    virtual ~ScenarioWorld() = default;
    virtual engine::Result<> Toy(const Step& step) = 0;
    virtual engine::Result<> Permission(const std::string& answer) = 0;
    virtual engine::Result<> Bluetooth(bool on) = 0;
    virtual engine::Result<> Faults(const FaultRates& rates) = 0;
    virtual engine::Result<> Joystick(std::optional<std::array<float, 2>> axes) = 0;
};

// Runs scenario steps against the app frame by frame and reports the first step that fails.
class ScenarioRunner {
  public:
    ScenarioRunner(engine::Engine& engine, ScenarioWorld& world, TraceWriter& trace);

    // Called after every frame (the trace's observers poll here).
    std::function<void()> afterFrame;
    // Lays the current frame out as the window would draw it, so a step can press a link of a
    // text; empty where nothing draws (headless), and such a step then finds no link.
    std::function<void()> layOut;

    // For "until tx": the app wrote this packet to the toy.
    void PacketWritten(std::span<const std::uint8_t> packet);

    // 0 when every step passed; 1 at the first step that failed (written to the trace).
    [[nodiscard]] int Run(const std::vector<Step>& steps);

  private:
    engine::Result<> RunStep(const Step& step);
    engine::Result<> RunUntil(const Step& step, const std::function<bool()>& condition,
                              const std::string& what);
    void Frame();

    engine::Engine& engine_;
    ScenarioWorld& world_;
    TraceWriter& trace_;
    std::vector<std::vector<std::uint8_t>> written_;
    bool drawEveryFrame_ = false;  // a "draw" step asked for every frame laid out
};

}  // namespace kelvan::scenario
