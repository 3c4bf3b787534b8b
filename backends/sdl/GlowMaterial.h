#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

namespace backends {

// How a font material draws: outline passes in a glow colour under the glyphs, and bold.
// Read from JSON: {"glow": "#RRGGBB", "bold": false, "passes": [{"outline": 20, "alpha": 50}]}
// where an outline is in hundredths of the font size, widest pass first.
struct GlowMaterial {
    struct Pass {
        float outline = 0;  // hundredths of the font size
        Uint8 alpha = 255;
    };
    SDL_Color glow{255, 255, 255, 255};
    bool bold = false;
    std::vector<Pass> passes;
    friend bool operator==(const GlowMaterial&, const GlowMaterial&) = default;
};

// nullopt when the text is not such a material; passes without a positive outline are left out.
std::optional<GlowMaterial> ParseGlowMaterial(std::string_view json);

}  // namespace backends
