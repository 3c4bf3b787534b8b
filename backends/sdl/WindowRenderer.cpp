#include "backends/sdl/WindowRenderer.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Log.h"

namespace backends {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The GL_RENDERER of the renderer's OpenGL context, which SDL leaves current once it has made
// the renderer; empty for a renderer that is not OpenGL.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    if (std::string_view(info.name).rfind("opengl", 0) != 0) return {};
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    const std::string name = Lower(glRenderer);
    for (const std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                       "swiftshader", "microsoft basic render driver"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool software, bool vsync) {
    if (software) return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    const Uint32 flags = vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen && *chosen) return renderer;
    const std::string gl = GlRendererName(renderer);
    if (!IsSoftwareRasteriser(gl)) return renderer;
    engine::Debug::Log("Renderer: OpenGL runs on the CPU here (" + gl +
                       "); drawing with the software renderer instead.");
    SDL_DestroyRenderer(renderer);
    // The software renderer's window picture would otherwise go through OpenGL too.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace backends
