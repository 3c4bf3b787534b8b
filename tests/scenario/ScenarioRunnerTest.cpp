#include <gtest/gtest.h>

#include <sstream>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "scenario/ScenarioRunner.h"
#include "scenario/TraceWriter.h"

namespace {

using namespace kelvan::scenario;

// Records what the steps asked of the world.
struct RecordingWorld : ScenarioWorld {
    std::vector<std::string> calls;
    engine::Result<> Toy(const Step& s) override { return Note("toy " + s.target); }
    engine::Result<> Permission(const std::string& a) override { return Note("permission " + a); }
    engine::Result<> Bluetooth(bool on) override {
        return Note(on ? "bluetooth on" : "bluetooth off");
    }
    engine::Result<> Faults(const FaultRates& r) override {
        return Note("faults " + std::to_string(r.drop));
    }
    engine::Result<> Joystick(std::optional<std::array<float, 2>> a) override {
        return Note(a ? "stick" : "release");
    }
    engine::Result<> Note(std::string c) {
        calls.push_back(std::move(c));
        return {};
    }
};

struct RunnerTest : ::testing::Test {
    engine::Engine engine;
    RecordingWorld world;
    std::ostringstream out;
    TraceWriter trace{out};
    ScenarioRunner runner{engine, world, trace};
    int clicks = 0;

    std::vector<Step> Parse(std::string_view text) {
        return std::get<std::vector<Step>>(ParseScenario(text));
    }
};

TEST_F(RunnerTest, WaitsClicksAndWaitsForObjects) {
    auto& popup = engine.CreateObject("helloPopup");
    popup.SetActive(false);
    auto& button = engine.CreateObject("OkButton");
    button.AddComponent<engine::Image>();
    (void)button.AddComponent<engine::Button>().onClick.Subscribe([&] {
        ++clicks;
        popup.SetActive(true);
    });
    const int status = runner.Run(Parse(R"({"wait": 1}
{"click": "OkButton"}
{"until": "shown", "object": "helloPopup", "timeout": 1}
{"toy": "press_button"}
{"bluetooth": false}
)"));
    EXPECT_EQ(status, 0) << out.str();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(engine.time().timeAsDouble, 1.0 + 2.0 / 60, 1e-6);
    EXPECT_EQ(world.calls, (std::vector<std::string>{"toy press_button", "bluetooth off"}));
}

TEST_F(RunnerTest, ATimedOutWaitStopsTheRunAndTheTraceSaysWhichLine) {
    const int status = runner.Run(Parse(R"({"wait": 0.5}
{"until": "shown", "object": "neverPopup", "timeout": 2}
{"toy": "press_button"}
)"));
    EXPECT_EQ(status, 1);
    EXPECT_NEAR(engine.time().timeAsDouble, 2.5, 1.0 / 60);
    EXPECT_NE(
        out.str().find("\"error\":\"line 2: \\\"neverPopup\\\" shown did not happen within 2 s\""),
        std::string::npos)
        << out.str();
    EXPECT_TRUE(world.calls.empty());
}

TEST_F(RunnerTest, AClickWithoutTargetFails) {
    EXPECT_EQ(runner.Run(Parse(R"({"click": "Nothing"})")), 1);
    EXPECT_NE(out.str().find("line 1: click \\\"Nothing\\\""), std::string::npos) << out.str();
}

TEST_F(RunnerTest, UntilTxWaitsForAPacketWrittenAfterTheStepBegan) {
    const std::uint8_t old[] = {0x50, 0x8D};
    runner.PacketWritten(old);
    int frames = 0;
    runner.afterFrame = [&] {
        if (++frames == 10) runner.PacketWritten(old);
    };
    EXPECT_EQ(runner.Run(Parse(R"({"until": "tx", "hex": "50 8D", "timeout": 5})")), 0);
    EXPECT_EQ(frames, 10);
}

TEST(TraceWriter, WritesTimeFirstWithThreeDecimalsThenTheFieldsInOrder) {
    std::ostringstream out;
    TraceWriter trace(out);
    trace.Write(1.23456, {{"tx", "50 8D"}});
    trace.Write(2, {{"audio", "play"}, {"channel", "VO"}, {"clip", "Hello"}});
    trace.Write(3, nlohmann::ordered_json::object());
    EXPECT_EQ(out.str(),
              "{\"t\":1.235,\"tx\":\"50 "
              "8D\"}\n{\"t\":2.000,\"audio\":\"play\",\"channel\":\"VO\",\"clip\":\"Hello\"}\n"
              "{\"t\":3.000}\n");
}

}  // namespace
