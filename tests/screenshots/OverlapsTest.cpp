/*
 * Builds small scenes that each hold one situation, draws them and compares what FindOverlaps
 * reports with the expected list, order included. The scene's helpers place objects, and its
 * Overlaps method draws once, hands the finder a way to redraw and read pixels, and shortens the
 * paths it gets back. Cases that expect nothing matter as much as the others: they pin down the
 * layers, panel badges and scrolled content that must not be reported.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/screenshots/Overlaps.h"
#include "tests/sdl/RenderFixture.h"

namespace screenshots {
namespace {

// A small scene of plain pictures, buttons and labels in a window of its own, one unit a pixel.
struct Scene : sdltest::RenderWindow {
    engine::GameObject& Object(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                               engine::GameObject* parent) {
        // Without a parent the object goes on the canvas itself, which the finder does not count
        // as a shared panel.
        auto& object = engine.CreateObject(name, parent ? parent : &canvas);
        object.rectTransform().sizeDelta = size;
        object.rectTransform().anchoredPosition = at;
        return object;
    }
    engine::GameObject& Picture(const std::string& name, engine::Color color, engine::Vector2 at,
                                engine::Vector2 size, engine::GameObject* parent = nullptr) {
        auto& object = Object(name, at, size, parent);
        object.AddComponent<engine::Image>().color = color;
        return object;
    }
    engine::GameObject& Label(const std::string& name, const std::string& text, engine::Vector2 at,
                              engine::Vector2 size, engine::GameObject* parent = nullptr) {
        auto& label = Object(name, at, size, parent).AddComponent<engine::Text>();
        label.text = text;
        label.fontSize = 20;
        return label.gameObject();
    }
    // A button with its label filling it, when it has one.
    engine::GameObject& Button(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                               const std::string& text = {}, engine::GameObject* parent = nullptr) {
        // The label is a child of the button, so its letters count as part of that control.
        // Without text there is no label, and the text rules have nothing of the button's to find.
        auto& button = Picture(name, {0.2f, 0.4f, 0.9f, 1}, at, size, parent);
        button.AddComponent<engine::Button>();
        if (!text.empty()) Label("Label", text, {0, 0}, size, &button);
        return button;
    }

    // Each overlap as "rule: first and second", by the objects' own names.
    std::vector<std::string> Overlaps() {
        window->SyncScreen(engine);
        // The finder takes its labels from the renderer's record of drawn texts as soon as it is
        // made, so a drawing has to come first.
        renderer.Draw(engine);
        const Redrawing redrawing{
            [this] { renderer.Draw(engine); },
            [this](const SDL_Rect& area) {
                // One 32-bit value a pixel, hence a row pitch of four bytes times the width. The
                // finder asks for the whole window here and cuts smaller areas out itself.
                std::vector<Uint32> pixels(static_cast<std::size_t>(area.w * area.h));
                SDL_RenderReadPixels(window->renderer(), &area, SDL_PIXELFORMAT_ARGB8888,
                                     pixels.data(), area.w * 4);
                for (Uint32& p : pixels)
                    p &= 0xFFFFFFu;
                return pixels;
            }};
        // For a path without a slash, rfind gives npos, and adding one wraps to 0, so the whole
        // path is kept.
        const auto name = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
        std::vector<std::string> found;
        for (const Overlap& overlap : FindOverlaps(engine, renderer, redrawing))
            found.push_back(overlap.rule + ": " + name(overlap.first) + " and " +
                            name(overlap.second));
        return found;
    }
};

constexpr engine::Color kRed{1, 0.1f, 0.1f, 1};
constexpr engine::Color kPanel{0.3f, 0.2f, 0.5f, 1};

struct Case {
    const char* what;
    std::function<void(Scene&)> build;
    std::vector<std::string> expected;
};

TEST(Overlaps, FindsWhatRunsIntoEachOtherAndLeavesDesignedLayersAlone) {
    const Case cases[] = {
        {"two buttons colliding, each with its label on it",
         [](Scene& s) {
             // Play spans x -95 to 5 and Stop -5 to 95, so they share 10 pixels, well over the
             // slack of 2.
             s.Button("Play", {-45, 0}, {100, 50}, "PLAY");
             s.Button("Stop", {45, 0}, {100, 50}, "STOP");
         },
         {"controls: Play and Stop"}},
        {"the same buttons side by side",
         [](Scene& s) {
             s.Button("Play", {-60, 0}, {100, 50}, "PLAY");
             s.Button("Stop", {60, 0}, {100, 50}, "STOP");
         },
         {}},
        {"a popup with its dimmer over the menu's button",
         [](Scene& s) {
             s.Button("Play", {0, 0}, {120, 50}, "PLAY");
             // Its alpha of 0.6 passes the 0.3 a layer needs and it holds the whole of Play, so
             // Play is not collected as a control.
             s.Picture("Dimmer", {0, 0, 0, 0.6f}, {0, 0}, {320, 240});
             auto& window = s.Picture("Window", kPanel, {0, 0}, {220, 140});
             s.Label("Heading", "READY?", {0, 40}, {200, 40}, &window);
             s.Button("Ok", {0, -20}, {100, 50}, "OK", &window);
         },
         {}},
        {"a badge from elsewhere over a button's text",
         [](Scene& s) {
             s.Button("Play", {0, 0}, {200, 60}, "PLAY NOW");
             // The badge lies on the canvas, not in a panel with the button, and is reported under
             // two rules: once against the button, once against its label.
             s.Picture("Badge", kRed, {10, 0}, {40, 40});
         },
         {"picture over control: Play and Badge", "picture over text: Label and Badge"}},
        {"a badge of the button's own panel pinned to its edge, clear of its text",
         [](Scene& s) {
             auto& panel = s.Object("Panel", {0, 0}, {200, 100}, nullptr);
             s.Button("Play", {0, 0}, {200, 60}, "PLAY", &panel);
             // The badge covers x 75 to 105 and y 15 to 45, so it shares 25 by 15 pixels with
             // Play. It is let off because both have Panel as parent.
             s.Picture("Badge", kRed, {90, 30}, {30, 30}, &panel);
         },
         {}},
        {"two labels written over each other",
         [](Scene& s) {
             s.Label("Title", "HELLO THERE", {0, 0}, {220, 40});
             s.Label("Subtitle", "GOOD MORNING", {8, 6}, {220, 40});
         },
         {"texts: Title and Subtitle"}},
        {"a caption running into a button beside it",
         [](Scene& s) {
             s.Button("Play", {70, 0}, {80, 50});
             // The button starts at x 30 and the letters run across that edge. Letters held wholly
             // inside the button would not be reported.
             s.Label("Caption", "A VERY LONG CAPTION", {-30, 0}, {260, 40});
         },
         {"text and control: Play and Caption"}},
        {"a picture behind the text of its panel",
         [](Scene& s) {
             auto& panel = s.Picture("Panel", kPanel, {0, 0}, {240, 120});
             // Drawn before the caption, and the finder looks just at pictures drawn after a
             // label.
             s.Picture("Art", kRed, {0, 0}, {120, 80}, &panel);
             s.Label("Caption", "WELCOME", {0, 0}, {200, 40}, &panel);
         },
         {}},
        {"a button scrolled out of its view, where another button shows",
         [](Scene& s) {
             auto& view = s.Object("View", {-90, 0}, {120, 120}, nullptr);
             view.AddComponent<engine::ScrollRect>();
             auto& content = s.Object("Content", {0, 0}, {120, 120}, &view);
             // Its centre lands at x -90 + 180 = 90, exactly where Here is. View ends at x -30, so
             // no part of Far shows and it is not collected as a control.
             s.Button("Far", {180, 0}, {80, 50}, "FAR", &content);
             s.Button("Here", {90, 0}, {80, 50}, "HERE");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case keeps one case's objects out of the next one's drawing.
        Scene scene;
        c.build(scene);
        EXPECT_EQ(scene.Overlaps(), c.expected);
    }
}

}  // namespace
}  // namespace screenshots
