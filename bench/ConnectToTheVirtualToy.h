#pragma once

#include "engine/Engine.h"
#include "toylink/BLEManager.h"

namespace kelvan::bench {

// Starts the link and steps the engine until it holds the virtual toy, ten seconds at most;
// false when it never did.
inline bool ConnectToTheVirtualToy(engine::Engine& engine, BLEManager& link) {
    link.StartBLE();
    for (int frame = 0; frame < 600 && !link.IsConnectedToToy(); ++frame)
        engine.StepFrames(1);
    return link.IsConnectedToToy();
}

}  // namespace kelvan::bench
