#pragma once

#include <SDL.h>

namespace engine {
class LightningPath;
}

namespace backends {

// Draws the bolt of a flashing lightning path: wide translucent strokes of its glow colour
// under a thin stroke of its bolt colour; nothing between two flashes.
void DrawLightning(SDL_Renderer* renderer, const engine::LightningPath& path, float screenHeight);

}  // namespace backends
