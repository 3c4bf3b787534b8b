#include "menus/MenuPanelNavigation.h"

#include "app/SceneKit.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/ScrollSnap.h"

namespace kelvan {

namespace {

constexpr float kDotSize = 28;
constexpr float kDotSpacing = 52;
constexpr engine::Color kDotLit{1.0f, 0.82f, 0.25f, 1};
constexpr engine::Color kDotUnlit{0.96f, 0.97f, 1.0f, 0.35f};
constexpr const char* kDotSprite = "Sprites/MainMenu/PageDot";

template <typename T>
engine::Weak<T> WeakOf(T* component) {
    return component ? engine::Weak<T>(component, component->lifeToken()) : engine::Weak<T>();
}

}  // namespace

void MenuPanelNavigation::Set(ScrollSnap* snap, engine::CanvasGroup* menu, engine::GameObject* dots,
                              engine::Button* previous, engine::Button* next) {
    snap_ = WeakOf(snap);
    menu_ = WeakOf(menu);
    dots_ = dots ? dots->weak() : engine::Weak<engine::GameObject>();
    previous_ = WeakOf(previous);
    next_ = WeakOf(next);
}

void MenuPanelNavigation::OnPreviousButtonClicked() {
    ScrollSnap* snap = snap_.get();
    if (!snap || snap->CurrentPage() <= 0) return;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    snap->PreviousScreen();
}

void MenuPanelNavigation::OnNextButtonClicked() {
    ScrollSnap* snap = snap_.get();
    if (!snap || snap->CurrentPage() >= snap->PanelCount() - 1) return;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    snap->NextScreen();
}

bool MenuPanelNavigation::MenuTakesInput() const {
    const engine::CanvasGroup* menu = menu_.get();
    return menu && menu->alpha > 0.0f && engine::GroupStateOf(menu->gameObject()).interactable;
}

void MenuPanelNavigation::Update(float) {
    ScrollSnap* snap = snap_.get();
    if (!snap) return;
    const int keys = engine().input().GetSidewaysKeyDown();
    if (keys != 0 && MenuTakesInput()) {
        if (keys < 0) snap->PreviousScreen();
        if (keys > 0) snap->NextScreen();
    }
    ShowPage();
}

void MenuPanelNavigation::ShowPage() {
    const ScrollSnap* snap = snap_.get();
    engine::GameObject* dots = dots_.get();
    if (!snap || !dots) return;
    const int count = snap->PanelCount();
    // The row lays its panels out in its first frame: the dots follow their count.
    if (static_cast<int>(dotImages_.size()) != count) {
        for (const auto& dot : dotImages_)
            if (engine::Image* image = dot.get()) engine().Destroy(image->gameObject());
        dotImages_.clear();
        const float first = -kDotSpacing * static_cast<float>(count - 1) / 2;
        for (int i = 0; i < count; ++i) {
            auto& dot = SceneKit::Image(*dots, "PageDot" + std::to_string(i), kDotSprite,
                                        {first + kDotSpacing * static_cast<float>(i), 0},
                                        {kDotSize, kDotSize});
            dot.raycastTarget = false;
            dotImages_.push_back(WeakOf(&dot));
        }
    }
    const int page = snap->CurrentPage();
    for (int i = 0; i < count; ++i)
        if (engine::Image* image = dotImages_[static_cast<std::size_t>(i)].get())
            image->color = i == page ? kDotLit : kDotUnlit;
    if (engine::Button* previous = previous_.get()) previous->SetInteractable(page > 0);
    if (engine::Button* next = next_.get()) next->SetInteractable(page < count - 1);
}

}  // namespace kelvan
