// What a hand does in the toy window, recorded as scenario steps that do it again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main/wiring/ToyWindowSteps.h"
#include "sim/ToyActions.h"
#include "sim/VirtualWorld.h"

namespace e2e {
namespace {

// Does a recorded step to a world, as the scenario runner would.
void Apply(sim::VirtualWorld& world, const nlohmann::ordered_json& step) {
    if (step.contains("bluetooth")) {
        if (step["bluetooth"].get<bool>())
            world.control().RadioOn();
        else
            world.control().RadioOff();
        return;
    }
    const std::string action = step["toy"].get<std::string>();
    const double x = step.contains("at") ? step["at"][0].get<double>() : 0;
    const double y = step.contains("at") ? step["at"][1].get<double>() : 0;
    const double level = step.contains("level") ? step["level"].get<int>() : 0;
    ASSERT_TRUE(sim::ApplyToyAction(world, action, x, y, level)) << step.dump();
}

bool Same(const kelvan::ToyWorldSnapshot& a, const kelvan::ToyWorldSnapshot& b) {
    return a.powered == b.powered && a.radioOn == b.radioOn && a.held == b.held &&
           a.docked == b.docked && a.fallen == b.fallen && a.batteryPercent == b.batteryPercent &&
           a.squeak == b.squeak && a.ballX == b.ballX && a.ballY == b.ballY;
}

TEST(ToyWindowSteps, EachHandOnTheToyIsRecordedAsTheStepThatDoesItAgain) {
    struct Case {
        const char* name;
        std::function<void(sim::ToyControl)> hand;
        std::string step;
    };
    const std::vector<Case> cases = {
        {"power off", [](sim::ToyControl t) { t.PowerOff(); }, R"({"toy":"power_off"})"},
        {"radio off", [](sim::ToyControl t) { t.RadioOff(); }, R"({"bluetooth":false})"},
        {"pick up", [](sim::ToyControl t) { t.PickUp(); }, R"({"toy":"pick_up"})"},
        {"dock", [](sim::ToyControl t) { t.Dock(); }, R"({"toy":"dock"})"},
        {"knock over", [](sim::ToyControl t) { t.KnockOver(sim::Posture::OnSide); },
         R"({"toy":"knock_over"})"},
        {"battery", [](sim::ToyControl t) { t.SetBatteryLevel(40); },
         R"({"toy":"battery","level":40})"},
        {"squeak", [](sim::ToyControl t) { t.SetSqueakLevel(3); }, R"({"toy":"squeak","level":3})"},
        {"ball",
         [](sim::ToyControl t) {
             t.MoveBall({0.5, 0.75});
         },
         R"({"toy":"ball","at":[0.5,0.75]})"},
    };
    for (const Case& c : cases) {
        sim::VirtualWorld recorded, replayed;
        const auto before = kelvan::Snapshot(recorded);
        c.hand(recorded.control());
        const auto steps = kelvan::StepsBetween(before, kelvan::Snapshot(recorded));
        ASSERT_EQ(steps.size(), 1u) << c.name;
        EXPECT_EQ(steps[0].dump(), c.step) << c.name;
        for (const auto& step : steps)
            Apply(replayed, step);
        EXPECT_TRUE(Same(kelvan::Snapshot(replayed), kelvan::Snapshot(recorded))) << c.name;
    }
}

TEST(ToyWindowSteps, NothingChangedRecordsNothing) {
    sim::VirtualWorld world;
    const auto snapshot = kelvan::Snapshot(world);
    EXPECT_TRUE(kelvan::StepsBetween(snapshot, kelvan::Snapshot(world)).empty());
}

}  // namespace
}  // namespace e2e
