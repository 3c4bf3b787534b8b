#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "backends/sdl/FontBytes.h"
#include "backends/sdl/GlowMaterial.h"

namespace engine {
class Resources;
}

namespace backends {

// The font bytes and glow material behind a label's font and material names, read once from
// the app's resources. A font that is not there falls back to DejaVu Sans.
class FontFiles {
  public:
    static constexpr std::string_view kFallbackFile =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The names used by a label that names no font.
    static constexpr std::string_view kDefaultRichFont = "Fonts/BEBASNEUE REGULAR SDF GLOW";
    static constexpr std::string_view kDefaultPlainFont = "Fonts & Materials/ARIAL SDF";

    // null for a font that is missing or unreadable (logged once): draw in kFallbackFile.
    const FontBytes& BytesFor(const engine::Resources& resources, const std::string& fontName);
    // nullptr for no material, or one that is missing or unreadable (logged once).
    const GlowMaterial* MaterialFor(const engine::Resources& resources, const std::string& name);

  private:
    void Use(const engine::Resources& resources);

    const engine::Resources* resources_ = nullptr;
    std::map<std::string, FontBytes, std::less<>> fonts_;
    std::map<std::string, std::optional<GlowMaterial>, std::less<>> materials_;
};

}  // namespace backends
