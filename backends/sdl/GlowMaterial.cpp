#include "backends/sdl/GlowMaterial.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <string>

namespace backends {

namespace {

// The largest outline drawn: a wider one would cost more than it adds.
constexpr double kMaxOutline = 50;

std::optional<SDL_Color> HexColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return SDL_Color{static_cast<Uint8>(value >> 16), static_cast<Uint8>(value >> 8),
                     static_cast<Uint8>(value), 255};
}

}  // namespace

std::optional<GlowMaterial> ParseGlowMaterial(std::string_view json) {
    const auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    GlowMaterial material;
    if (const auto glow = doc.find("glow"); glow != doc.end()) {
        if (!glow->is_string()) return std::nullopt;
        const auto color = HexColor(glow->get<std::string>());
        if (!color) return std::nullopt;
        material.glow = *color;
    }
    if (const auto bold = doc.find("bold"); bold != doc.end() && bold->is_boolean())
        material.bold = bold->get<bool>();
    if (const auto passes = doc.find("passes"); passes != doc.end() && passes->is_array()) {
        for (const auto& pass : *passes) {
            if (!pass.is_object()) continue;
            const auto outline = pass.find("outline");
            const auto alpha = pass.find("alpha");
            if (outline == pass.end() || !outline->is_number()) continue;
            const double width = outline->get<double>();
            if (!(width > 0)) continue;
            GlowMaterial::Pass p;
            p.outline = static_cast<float>(std::min(width, kMaxOutline));
            if (alpha != pass.end() && alpha->is_number())
                p.alpha = static_cast<Uint8>(std::clamp(alpha->get<double>(), 0.0, 255.0));
            material.passes.push_back(p);
        }
    }
    return material;
}

}  // namespace backends
