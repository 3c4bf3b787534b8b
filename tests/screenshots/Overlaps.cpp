#include "tests/screenshots/Overlaps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "backends/sdl/SdlRenderer.h"
#include "console/ConsoleSlider.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/screenshots/ScreenRects.h"

namespace screenshots {

namespace {

// Rounding and anti-aliased edges: parts that share no more than this many pixels across
// merely touch.
constexpr int kSlack = 2;
// A layer over what was drawn before it (a popup's window or dimmer, an open list) hides it
// enough to read as above it, and is big: an eighth of the window at least.
constexpr float kLayerAlpha = 0.3f;
constexpr int kLayerShare = 8;
// Pixels that must change inside the shared place when a part is hidden, for it to draw there.
constexpr std::size_t kInkPixels = 4;
constexpr int kChannelStep = 24;

// Everything drawn, in draw order: where it shows, and whether it can be a layer over what
// was drawn before it (a picture that hides it, or one that takes the taps meant for it).
struct Part {
    engine::Graphic* graphic = nullptr;
    SDL_Rect shown{};
    bool text = false;
    bool drawn = false;
    bool layer = false;
};

struct Label {
    std::size_t part;
    SDL_Rect ink;
};

struct Control {
    engine::GameObject* object;
    SDL_Rect shown;
    std::size_t first;  // its first part drawn
};

bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    if (!SDL_IntersectRect(&a, &b, &both)) return {};
    return both;
}

bool Meet(const SDL_Rect& shared) {
    return shared.w > kSlack && shared.h > kSlack;
}

bool Holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

bool SameBox(const SDL_Rect& a, const SDL_Rect& b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && std::abs(a.w - b.w) <= 1 &&
           std::abs(a.h - b.h) <= 1;
}

bool Within(const engine::GameObject& object, const engine::GameObject& owner) {
    return &object == &owner || object.IsChildOf(owner);
}

// The screen box of an object as the renderer places it (a root canvas centred).
SDL_Rect BoxOf(const engine::GameObject& object, int screenHeight) {
    const engine::Vector2 size = object.RectSize();
    const engine::Vector2 pivot = !object.parent() && object.GetComponent<engine::Canvas>()
                                      ? engine::Vector2{0.5f, 0.5f}
                                      : object.rectTransform().pivot;
    const engine::Affine2D toScreen = object.LocalToScreen();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const engine::Vector2 corner : {engine::Vector2{0, 0}, engine::Vector2{1, 0},
                                         engine::Vector2{0, 1}, engine::Vector2{1, 1}}) {
        const engine::Vector2 p =
            toScreen.Apply({(corner.x - pivot.x) * size.x, (corner.y - pivot.y) * size.y});
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const auto h = static_cast<float>(screenHeight);
    const int left = static_cast<int>(std::lround(x0)), top = static_cast<int>(std::lround(h - y1));
    return {left, top, static_cast<int>(std::lround(x1)) - left,
            static_cast<int>(std::lround(h - y0)) - top};
}

// What of an object's box shows: inside the window and the scroll views it lies in.
SDL_Rect ShownPart(const engine::GameObject& object, const SDL_Rect& box, const SDL_Rect& window) {
    SDL_Rect shown = Intersection(box, window);
    for (const engine::GameObject* up = object.parent(); up && !Empty(shown); up = up->parent())
        if (up->GetComponent<engine::ScrollRect>())
            shown = Intersection(shown, BoxOf(*up, window.h));
    return shown;
}

class Finder {
  public:
    Finder(engine::Engine& engine, const backends::SdlRenderer& renderer,
           const Redrawing& redrawing)
        : engine_(engine),
          redrawing_(redrawing),
          window_{0, 0, engine.screen().width, engine.screen().height} {
        CollectParts(renderer);
        CollectControls();
    }

    std::vector<Overlap> Find() {
        Controls();
        PicturesOverControls();
        Texts();
        TextsAndControls();
        PicturesOverTexts();
        if (hidden_) redrawing_.draw();
        return std::move(found_);
    }

  private:
    void CollectParts(const backends::SdlRenderer& renderer) {
        const std::vector<backends::DrawnText>& texts = renderer.drawnTexts();
        const long big = static_cast<long>(window_.w) * window_.h / kLayerShare;
        std::size_t next = 0;
        engine_.eventSystem().ForEachGraphicInDrawOrder([&](engine::Graphic& graphic) {
            Part part;
            part.graphic = &graphic;
            const engine::GameObject& object = graphic.gameObject();
            const SDL_Rect box = BoxOf(object, window_.h);
            part.shown = ShownPart(object, box, window_);
            const float alpha = graphic.EffectiveAlpha();
            part.drawn = alpha > 0.0f;
            part.text = dynamic_cast<engine::Text*>(&graphic) != nullptr;
            const bool blocks =
                graphic.raycastTarget && engine::GroupStateOf(object).blocksRaycasts;
            part.layer = !part.text && static_cast<long>(part.shown.w) * part.shown.h >= big &&
                         ((part.drawn && alpha >= kLayerAlpha) || blocks);
            // The renderer leaves out labels far off screen: a label is the next one drawn
            // when it has that one's path and box.
            if (part.text && part.drawn && next < texts.size() && SameBox(texts[next].box, box) &&
                texts[next].path == object.Path()) {
                const backends::DrawnText& drawn = texts[next++];
                SDL_Rect ink = Intersection(drawn.ink, window_);
                if (drawn.clipped) ink = Intersection(ink, drawn.clip);
                if (!Empty(ink)) labels_.push_back({parts_.size(), ink});
            }
            parts_.push_back(part);
        });
    }

    // The buttons, toggles, sliders and sticks that show, greyed or not, under no layer.
    void CollectControls() {
        std::vector<engine::GameObject*> objects;
        for (engine::Selectable* s : engine_.FindObjectsOfType<engine::Selectable>())
            if (s->isActiveAndEnabled()) objects.push_back(&s->gameObject());
        for (engine::Joystick* j : engine_.FindObjectsOfType<engine::Joystick>())
            if (j->isActiveAndEnabled()) objects.push_back(&j->gameObject());
        for (kelvan::ConsoleSlider* s : engine_.FindObjectsOfType<kelvan::ConsoleSlider>())
            if (s->isActiveAndEnabled()) objects.push_back(&s->gameObject());
        for (engine::GameObject* object : objects) {
            const SDL_Rect shown = ShownPart(*object, BoxOf(*object, window_.h), window_);
            if (Empty(shown)) continue;
            for (std::size_t i = 0; i < parts_.size(); ++i)
                if (parts_[i].drawn && Within(parts_[i].graphic->gameObject(), *object)) {
                    if (!LayerOver(i, parts_.size(), shown, object))
                        controls_.push_back({object, shown, i});
                    break;
                }
        }
    }

    // Whether a layer drawn after `from` and up to `to`, and not part of `own`, hides all of
    // `area`.
    bool LayerOver(std::size_t from, std::size_t to, const SDL_Rect& area,
                   const engine::GameObject* own = nullptr) const {
        for (std::size_t i = from + 1; i <= to && i < parts_.size(); ++i)
            if (parts_[i].layer && Holds(parts_[i].shown, area) &&
                !(own && Within(parts_[i].graphic->gameObject(), *own)))
                return true;
        return false;
    }

    bool InAControl(const engine::GameObject& object) const {
        for (const Control& control : controls_)
            if (Within(object, *control.object)) return true;
        return false;
    }

    // The picture inside the area with the graphics of these objects hidden; the whole picture
    // is kept for other areas with the same ones hidden (the lights of one searching ring).
    std::vector<Uint32> Without(std::vector<engine::GameObject*> objects, const SDL_Rect& area) {
        std::sort(objects.begin(), objects.end());
        std::vector<Uint32>& frame = without_[objects];
        if (frame.empty()) {
            std::vector<std::pair<engine::Graphic*, float>> saved;
            for (const Part& part : parts_)
                for (engine::GameObject* object : objects)
                    if (Within(part.graphic->gameObject(), *object)) {
                        saved.emplace_back(part.graphic, part.graphic->color.a);
                        part.graphic->color.a = 0.0f;
                        break;
                    }
            redrawing_.draw();
            hidden_ = true;
            frame = redrawing_.pixels(window_);
            for (const auto& [graphic, alpha] : saved)
                graphic->color.a = alpha;
        }
        std::vector<Uint32> pixels;
        pixels.reserve(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                pixels.push_back(frame[static_cast<std::size_t>(y) * window_.w + x]);
        return pixels;
    }

    static bool Differ(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        std::size_t changed = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            changed += Changed(a[i], b[i], kChannelStep) ? 1 : 0;
        return changed >= kInkPixels;
    }

    // Whether each draws inside the area with the other one hidden (one may hide the other
    // there, or look the same).
    bool BothDrawIn(engine::GameObject& lower, engine::GameObject& upper, const SDL_Rect& area) {
        const std::vector<Uint32> neither = Without({&lower, &upper}, area);
        return Differ(Without({&upper}, area), neither) && Differ(Without({&lower}, area), neither);
    }

    // Once for each pair; a picture is named by the piece it belongs to (the searching ring,
    // not each of its lights), and the piece hidden whole.
    void Report(const char* rule, engine::GameObject& first, engine::GameObject& second,
                const SDL_Rect& where, bool secondIsPicture = false) {
        engine::GameObject& over = secondIsPicture ? Piece(second, first) : second;
        if (!reported_.insert({rule, &first, &over}).second) return;
        if (!BothDrawIn(first, over, where)) {
            reported_.erase({rule, &first, &over});
            return;
        }
        found_.push_back({rule, first.Path(), over.Path(), where});
    }

    // The picture's ancestor just below the nearest one that holds the other part too, or
    // just below its canvas.
    static engine::GameObject& Piece(engine::GameObject& picture, const engine::GameObject& other) {
        engine::GameObject* piece = &picture;
        for (engine::GameObject* up = picture.parent(); up && up->parent() && !Within(other, *up);
             up = up->parent())
            piece = up;
        return *piece;
    }

    void Controls() {
        for (std::size_t a = 0; a < controls_.size(); ++a)
            for (std::size_t b = a + 1; b < controls_.size(); ++b) {
                const Control* lower = &controls_[a];
                const Control* upper = &controls_[b];
                if (upper->first < lower->first) std::swap(lower, upper);
                if (Within(*lower->object, *upper->object) ||
                    Within(*upper->object, *lower->object))
                    continue;
                const SDL_Rect shared = Intersection(lower->shown, upper->shown);
                if (Meet(shared)) Report("controls", *lower->object, *upper->object, shared);
            }
    }

    // A picture laid over a control from elsewhere: one of its own panel (a badge pinned to
    // the panel's edge) belongs there.
    void PicturesOverControls() {
        for (const Control& control : controls_) {
            const engine::GameObject* panel = control.object->parent();
            if (panel && !panel->parent()) panel = nullptr;
            for (std::size_t i = control.first + 1; i < parts_.size(); ++i) {
                const Part& picture = parts_[i];
                engine::GameObject& object = picture.graphic->gameObject();
                if (picture.text || !picture.drawn || Within(object, *control.object) ||
                    (panel && Within(object, *panel)) || InAControl(object))
                    continue;
                const SDL_Rect shared = Intersection(control.shown, picture.shown);
                if (!Meet(shared) || LayerOver(control.first, i, control.shown, control.object))
                    continue;
                Report("picture over control", *control.object, object, shared, true);
            }
        }
    }

    void Texts() {
        for (std::size_t a = 0; a < labels_.size(); ++a)
            for (std::size_t b = a + 1; b < labels_.size(); ++b) {
                const SDL_Rect shared = Intersection(labels_[a].ink, labels_[b].ink);
                if (!Meet(shared) || LayerOver(labels_[a].part, labels_[b].part, labels_[a].ink))
                    continue;
                Report("texts", parts_[labels_[a].part].graphic->gameObject(),
                       parts_[labels_[b].part].graphic->gameObject(), shared);
            }
    }

    void TextsAndControls() {
        for (const Label& label : labels_) {
            engine::GameObject& object = parts_[label.part].graphic->gameObject();
            for (const Control& control : controls_) {
                if (Within(object, *control.object)) continue;
                const SDL_Rect shared = Intersection(label.ink, control.shown);
                if (!Meet(shared) || Holds(control.shown, label.ink)) continue;
                if (control.first < label.part) {
                    if (LayerOver(control.first, label.part, control.shown, control.object))
                        continue;
                    Report("text and control", *control.object, object, shared);
                } else {
                    if (LayerOver(label.part, control.first, label.ink)) continue;
                    Report("text and control", object, *control.object, shared);
                }
            }
        }
    }

    void PicturesOverTexts() {
        for (const Label& label : labels_) {
            engine::GameObject& object = parts_[label.part].graphic->gameObject();
            for (std::size_t i = label.part + 1; i < parts_.size(); ++i) {
                const Part& picture = parts_[i];
                if (picture.text || !picture.drawn) continue;
                const SDL_Rect shared = Intersection(label.ink, picture.shown);
                if (!Meet(shared) || LayerOver(label.part, i, label.ink)) continue;
                Report("picture over text", object, picture.graphic->gameObject(), shared, true);
            }
        }
    }

    engine::Engine& engine_;
    const Redrawing& redrawing_;
    SDL_Rect window_;
    std::vector<Part> parts_;
    std::vector<Label> labels_;
    std::vector<Control> controls_;
    std::set<std::tuple<std::string, const engine::GameObject*, const engine::GameObject*>>
        reported_;
    std::map<std::vector<engine::GameObject*>, std::vector<Uint32>> without_;
    bool hidden_ = false;
    std::vector<Overlap> found_;
};

}  // namespace

std::vector<Overlap> FindOverlaps(engine::Engine& engine, const backends::SdlRenderer& renderer,
                                  const Redrawing& redrawing) {
    return Finder(engine, renderer, redrawing).Find();
}

std::string OverlapText(const Overlap& overlap) {
    return overlap.rule + ": " + overlap.first + " and " + overlap.second + " meet at " +
           RectText(overlap.where);
}

}  // namespace screenshots
