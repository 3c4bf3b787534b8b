/*
 * Declares the function that assembles the intro video screen inside a given engine.
 */
#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

void BuildIntroVideoScene(engine::Engine& engine);

}  // namespace kelvan
