/*
 * Keeps each run-time picture's pixels under an id and makes its SDL texture only when Texture
 * asks for it. Update replaces the pixels and raises the entry's version; Texture compares that
 * with the version last uploaded, so an unchanged picture is sent once per texture.
 */
#include "backends/sdl/SdlPictureTextures.h"

#include "engine/Log.h"

namespace backends {

SdlPictureTextures::TextureId SdlPictureTextures::Create(const platform::Picture& picture) {
    // 0 stands for no picture, and an invalid one uses up no id.
    if (!picture.IsValid()) return 0;
    const TextureId id = next_++;
    entries_[id].picture = picture;
    return id;
}

bool SdlPictureTextures::Update(TextureId id, const platform::Picture& picture) {
    const auto it = entries_.find(id);
    if (it == entries_.end() || !picture.IsValid()) return false;
    it->second.picture = picture;
    ++it->second.version;
    return true;
}

std::int64_t SdlPictureTextures::Version(TextureId id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? -1 : it->second.version;
}

SDL_Texture* SdlPictureTextures::Texture(SDL_Renderer* renderer, TextureId id) {
    const auto it = entries_.find(id);
    if (it == entries_.end() || !renderer) return nullptr;
    Entry& entry = it->second;
    const platform::Picture& picture = entry.picture;
    int width = 0, height = 0;
    if (entry.texture) SDL_QueryTexture(entry.texture.get(), nullptr, nullptr, &width, &height);
    // A texture belongs to one renderer and has a fixed size, so a change of either needs a new
    // one.
    if (!entry.texture || entry.renderer != renderer || width != picture.width ||
        height != picture.height) {
        entry.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STATIC, picture.width,
                                              picture.height));
        if (!entry.texture) {
            engine::Debug::LogWarning(std::string("Renderer: no texture for a picture: ") +
                                      SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        entry.renderer = renderer;
        // Versions start at 0, so -1 forces the upload below into the new, still empty texture.
        entry.uploaded = -1;
    }
    if (entry.uploaded != entry.version) {
        // The row length is in bytes, four per pixel: 400 for a width of 100.
        SDL_UpdateTexture(entry.texture.get(), nullptr, picture.rgba.data(), picture.width * 4);
        entry.uploaded = entry.version;
    }
    return entry.texture.get();
}

}  // namespace backends
