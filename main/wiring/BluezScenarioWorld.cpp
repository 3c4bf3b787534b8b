#include "main/wiring/BluezScenarioWorld.h"

#include <set>

#include <sdbus-c++/sdbus-c++.h>

#include "backends/bluez/BusLoop.h"
#include "engine/Log.h"

namespace kelvan {

namespace {

constexpr const char* kControl = "org.kelvan.FakeBluez1";

void LogRefusal(const sdbus::Error* error) {
    if (error) engine::Debug::LogWarning("fake BlueZ: " + error->getMessage());
}

}  // namespace

BluezScenarioWorld::BluezScenarioWorld(std::unique_ptr<scenario::ScenarioWorld> phone)
    : phone_(std::move(phone)) {
    loop_ = std::make_unique<backends::BusLoop>([this](sdbus::IConnection* bus) {
        if (bus) control_ = sdbus::createProxy(*bus, "org.bluez", "/org/kelvan/FakeBluez");
    });
    loop_->SetOnStop([this](sdbus::IConnection*) { control_.reset(); });
}

BluezScenarioWorld::~BluezScenarioWorld() {
    loop_.reset();
}

void BluezScenarioWorld::Control(std::function<void(sdbus::IProxy&)> call) {
    loop_->Post([this, call = std::move(call)](sdbus::IConnection*) {
        if (control_)
            call(*control_);
        else
            engine::Debug::LogWarning("fake BlueZ: there is no bus to reach it on");
    });
}

engine::Result<> BluezScenarioWorld::Toy(const scenario::Step& step) {
    static const std::set<std::string> kActions{
        "press_button", "pick_up",  "put_down", "knock_over", "upright", "dock",   "undock",
        "power_off",    "power_on", "intruder", "ball",       "battery", "squeak", "obstacle"};
    if (!kActions.count(step.target))
        return engine::Error("unknown toy action \"" + step.target + "\"");
    Control([action = step.target, x = step.at[0], y = step.at[1],
             level = static_cast<double>(step.level)](sdbus::IProxy& control) {
        control.callMethodAsync("Toy")
            .onInterface(kControl)
            .withArguments(action, x, y, level)
            .uponReplyInvoke([](const sdbus::Error* error, const std::string& refusal) {
                LogRefusal(error);
                if (!error && !refusal.empty()) engine::Debug::LogWarning("fake BlueZ: " + refusal);
            });
    });
    return {};
}

engine::Result<> BluezScenarioWorld::Permission(const std::string& answer) {
    return phone_->Permission(answer);
}

engine::Result<> BluezScenarioWorld::Bluetooth(bool on) {
    Control([on](sdbus::IProxy& control) {
        control.callMethodAsync("SetRadio")
            .onInterface(kControl)
            .withArguments(on)
            .uponReplyInvoke(LogRefusal);
    });
    return {};
}

engine::Result<> BluezScenarioWorld::Faults(const scenario::FaultRates& rates) {
    Control([rates](sdbus::IProxy& control) {
        control.callMethodAsync("Faults")
            .onInterface(kControl)
            .withArguments(rates.drop, rates.duplicate, rates.truncate, rates.disconnectEvery,
                           rates.writeFail, rates.delay, rates.delaySeconds)
            .uponReplyInvoke(LogRefusal);
    });
    return {};
}

engine::Result<> BluezScenarioWorld::Joystick(std::optional<std::array<float, 2>> axes) {
    return phone_->Joystick(axes);
}

}  // namespace kelvan
