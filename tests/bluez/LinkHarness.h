#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/Engine.h"
#include "main/kit/ToyProvider.h"
#include "tests/support/RecordingCentral.h"

namespace blueztest {

// Gives the engine a BlueZ central, recorded, and its adapter as the Bluetooth switch; the
// central talks to whatever DBUS_SYSTEM_BUS_ADDRESS names (a FakeBluezBus made before).
inline testsupport::RecordingCentral& ProvideBluezCentral(engine::Engine& engine) {
    testsupport::RecordingCentral* recorder = nullptr;
    kelvan::ProvideToy(engine, kelvan::ToyBackend::Bluez, nullptr, {},
                       kelvan::WrapIn(engine, recorder));
    return *recorder;
}

// Frames with a pause for the bus thread after each, until the condition holds or a generous
// deadline passes. The game clock runs far ahead of the wall clock this way.
inline bool FramesUntil(engine::Engine& engine, const std::function<bool()>& done,
                        double seconds = 15.0) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace blueztest
