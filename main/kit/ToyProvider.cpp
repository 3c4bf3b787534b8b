#include "main/kit/ToyProvider.h"

#include <utility>

#include "backends/bluez/BluezCentral.h"
#include "backends/bluez/BluezConnectionProbe.h"
#include "backends/simulated/SimulatedBluetoothAdapter.h"
#include "backends/simulated/SimulatedCentral.h"
#include "backends/simulated/SimulatedConnectionProbe.h"
#include "engine/Engine.h"
#include "sim/VirtualWorld.h"

namespace kelvan {

platform::BleCentral& ProvideToy(engine::Engine& engine, ToyBackend backend,
                                 const std::shared_ptr<sim::VirtualWorld>& world,
                                 const std::string& adapterName, const CentralWrap& wrap) {
    std::unique_ptr<platform::BleCentral> central;
    switch (backend) {
        case ToyBackend::Sim:
            central = std::make_unique<backends::SimulatedCentral>(engine, world);
            engine.platform().Provide<platform::BluetoothAdapter>(
                std::make_unique<backends::SimulatedBluetoothAdapter>(world));
            engine.platform().Provide<platform::ConnectionProbe>(
                std::make_unique<backends::SimulatedConnectionProbe>(world));
            break;
        case ToyBackend::Bluez: {
            auto bluez = std::make_unique<backends::BluezCentral>(engine.mainThread(), adapterName);
            // The switch reads the central it is made with, which the engine keeps as long.
            engine.platform().Provide<platform::BluetoothAdapter>(
                std::make_unique<backends::BluezBluetoothAdapter>(*bluez));
            engine.platform().Provide<platform::ConnectionProbe>(
                std::make_unique<backends::BluezConnectionProbe>(
                    &engine.mainThread(),
                    backends::BluezConnectionProbe::Options{.adapterName = adapterName}));
            central = std::move(bluez);
            break;
        }
    }
    if (wrap) central = wrap(std::move(central));
    return engine.platform().Provide<platform::BleCentral>(std::move(central));
}

}  // namespace kelvan
