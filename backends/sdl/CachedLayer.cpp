#include "backends/sdl/CachedLayer.h"

namespace backends {

namespace {

// The window's own pixel format when the renderer can draw into it, so the copy is a plain one
// and the pixels come out exactly as if drawn into the window.
Uint32 LayerFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 windowFormat = window ? SDL_GetWindowPixelFormat(window) : 0;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == windowFormat) return windowFormat;
    return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

std::size_t CachedLayer::ValidFor(const std::vector<std::uint64_t>& prefixes, int width,
                                  int height) const {
    if (!texture_ || count_ == 0 || count_ > prefixes.size() || width != width_ ||
        height != height_ || prefixes[count_ - 1] != prefix_)
        return 0;
    return count_;
}

bool CachedLayer::BeginBuild(std::size_t count, std::uint64_t prefix, int width, int height) {
    Drop();
    if (!SDL_RenderTargetSupported(renderer_) || width <= 0 || height <= 0) return false;
    if (!texture_ || width != width_ || height != height_) {
        texture_.reset(SDL_CreateTexture(renderer_, LayerFormat(renderer_),
                                         SDL_TEXTUREACCESS_TARGET, width, height));
        if (!texture_) return false;
        width_ = width;
        height_ = height;
    }
    if (SDL_SetRenderTarget(renderer_, texture_.get()) != 0) return false;
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    count_ = count;
    prefix_ = prefix;
    return true;
}

void CachedLayer::EndBuild() {
    SDL_SetRenderTarget(renderer_, nullptr);
}

void CachedLayer::Copy() {
    if (texture_) SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr);
}

void CachedLayer::Drop() {
    count_ = 0;
    prefix_ = 0;
    texts.clear();
}

}  // namespace backends
