#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace sdltest {

// A small window on SDL's dummy driver with the software renderer, an engine whose screen is
// that window, and a canvas of one unit per pixel.
struct RenderWindow {
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    std::unique_ptr<backends::SdlWindow> window = OpenWindow();
    backends::SdlRenderer renderer{window->renderer()};
    engine::Engine engine;
    engine::GameObject& canvas = MakeCanvas();

    static std::unique_ptr<backends::SdlWindow> OpenWindow() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        backends::SdlWindow::Options options;
        options.width = kWidth;
        options.height = kHeight;
        options.software = true;
        return std::make_unique<backends::SdlWindow>(options);
    }
    engine::GameObject& MakeCanvas() {
        window->SyncScreen(engine);
        engine.render = [this](engine::Engine& e) { renderer.Draw(e); };
        auto& c = engine.CreateObject("Canvas");
        c.AddComponent<engine::Canvas>();
        return c;
    }
    // A plain image of this colour, size and place (its centre, from the screen's centre).
    engine::Image& MakeImage(const std::string& name, engine::Color color, engine::Vector2 size,
                             engine::Vector2 position, engine::GameObject* parent = nullptr) {
        auto& object = engine.CreateObject(name, parent ? parent : &canvas);
        object.rectTransform().sizeDelta = size;
        object.rectTransform().anchoredPosition = position;
        auto& image = object.AddComponent<engine::Image>();
        image.color = color;
        return image;
    }
    void DrawFrame() { engine.StepFrames(1); }

    // The pixel at engine screen coordinates (origin lower left), as 0xRRGGBB.
    Uint32 PixelAt(int x, int y) const {
        Uint32 argb = 0;
        const SDL_Rect one{x, kHeight - 1 - y, 1, 1};
        SDL_RenderReadPixels(window->renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        return argb & 0xFFFFFFu;
    }
    // The pixel at a screen offset from the screen's centre.
    Uint32 PixelFromCentre(int dx, int dy) const {
        return PixelAt(kWidth / 2 + dx, kHeight / 2 + dy);
    }
};

// The same as a test fixture.
struct RenderFixture : ::testing::Test, RenderWindow {};

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr Uint32 kRedPixel = 0xFF0000u;
constexpr Uint32 kBlackPixel = 0x000000u;

}  // namespace sdltest
