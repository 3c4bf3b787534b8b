#include "backends/sdl/GlowMaterial.h"
#include "fuzz/FuzzTargets.h"

namespace kelvan::fuzz {

// A glow material file: only passes with a positive outline are kept.
void GlowMaterial(Bytes data) {
    const auto material = backends::ParseGlowMaterial(AsText(data));
    if (!material) return;
    for (const auto& pass : material->passes)
        KELVAN_FUZZ_CHECK(pass.outline > 0);
}

}  // namespace kelvan::fuzz
