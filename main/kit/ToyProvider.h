#pragma once

#include <functional>
#include <memory>
#include <string>

#include "main/kit/ToyBackend.h"
#include "platform/BleCentral.h"

namespace engine {
class Engine;
}
namespace sim {
class VirtualWorld;
}

namespace kelvan {

// Puts the toy's central inside another before it is provided: a test's recorder, the trace.
using CentralWrap =
    std::function<std::unique_ptr<platform::BleCentral>(std::unique_ptr<platform::BleCentral>)>;

// Provides the backend's Bluetooth LE central, the phone's Bluetooth switch that goes with
// it and the connection doctor's probe. Sim: the virtual toy of `world` behind a simulated central,
// switched by the world's radio. Bluez: BlueZ's adapter `adapterName` (empty: the first), switched
// by its power; `world` is not used. Returns the central as provided, inside `wrap`'s central when
// one is given.
platform::BleCentral& ProvideToy(engine::Engine& engine, ToyBackend backend,
                                 const std::shared_ptr<sim::VirtualWorld>& world,
                                 const std::string& adapterName = {},
                                 const CentralWrap& wrap = nullptr);

// A CentralWrap that puts the central inside a Wrapper(engine, central), such as a test's
// recorder, and notes the wrapper in `wrapper`.
template <typename Wrapper>
CentralWrap WrapIn(engine::Engine& engine, Wrapper*& wrapper) {
    return [&engine, &wrapper](std::unique_ptr<platform::BleCentral> central) {
        auto outer = std::make_unique<Wrapper>(engine, std::move(central));
        wrapper = outer.get();
        return std::unique_ptr<platform::BleCentral>(std::move(outer));
    };
}

}  // namespace kelvan
