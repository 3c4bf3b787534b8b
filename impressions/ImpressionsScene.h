#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds the Impressions scene "ImpressionsScene": the figure, the four option buttons with
// their effects, the answer clock, the streak and best streak, the ready text, the replay
// panel and the instructions.
void BuildImpressionsScene(engine::Engine& engine);

}  // namespace kelvan
