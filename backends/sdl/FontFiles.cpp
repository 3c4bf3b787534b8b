#include "backends/sdl/FontFiles.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace backends {

void FontFiles::Use(const engine::Resources& resources) {
    if (resources_ == &resources) return;
    resources_ = &resources;
    fonts_.clear();
    materials_.clear();
}

const FontBytes& FontFiles::BytesFor(const engine::Resources& resources,
                                     const std::string& fontName) {
    Use(resources);
    if (auto it = fonts_.find(fontName); it != fonts_.end()) return it->second;
    // The resources log a missing name once; the label still shows in the fallback font.
    FontBytes bytes;
    if (auto loaded = resources.LoadBytes(fontName, engine::ResourceKind::Font))
        bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*loaded));
    return fonts_.emplace(fontName, std::move(bytes)).first->second;
}

const GlowMaterial* FontFiles::MaterialFor(const engine::Resources& resources,
                                           const std::string& name) {
    if (name.empty()) return nullptr;
    Use(resources);
    auto it = materials_.find(name);
    if (it == materials_.end()) {
        std::optional<GlowMaterial> material;
        if (const auto text = resources.LoadText(name)) {
            material = ParseGlowMaterial(*text);
            if (!material)
                engine::Debug::LogWarning("Renderer: the material " + name + " is unreadable");
        }
        it = materials_.emplace(name, std::move(material)).first;
    }
    return it->second ? &*it->second : nullptr;
}

}  // namespace backends
