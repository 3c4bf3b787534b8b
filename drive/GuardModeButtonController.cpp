#include "drive/GuardModeButtonController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace kelvan {

namespace {

constexpr const char* kPulseRoutine = "Pulse";

void Show(engine::Image* image, bool shown) {
    if (!image) return;
    image->gameObject().SetActive(shown);
    if (shown) image->color = engine::Color::White();
}

}  // namespace

void GuardModeButtonController::Update(float) {
    switch (state) {
        case GMButtonState::Neutral:
            Show(onButton.get(), false);
            if (engine::Image* on = onButton.get()) on->color = engine::Color::White();
            Show(neutralButton.get(), true);
            break;
        case GMButtonState::On:
            Show(onButton.get(), true);
            Show(neutralButton.get(), false);
            break;
        case GMButtonState::Pulse:
        case GMButtonState::Idle:
            break;
    }
}

void GuardModeButtonController::SetPulsing() {
    if (state == GMButtonState::Pulse) return;
    state = GMButtonState::Pulse;
    StartPulse();
}

void GuardModeButtonController::StartPulse() {
    ++pulsesStarted_;
    StartRoutine(kPulseRoutine, Pulse());
}

engine::Routine GuardModeButtonController::Pulse() {
    co_await FadeTo(fadeMin, fadeDuration);
    co_await engine::Seconds{fadeDelay};
    co_await FadeTo(fadeMax, fadeDuration);
    co_await engine::Seconds{fadeDelay};
    if (state == GMButtonState::Pulse) StartPulse();
}

engine::Routine GuardModeButtonController::FadeTo(float alpha, float duration) {
    engine::Image* image = onButton.get();
    if (!image) co_return;
    const float from = image->color.a;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame{};
        elapsed += engine().time().deltaTime;
        if (engine::Image* target = onButton.get())
            target->color.a = from + (alpha - from) * std::min(elapsed / duration, 1.0f);
        else
            co_return;
    }
    if (engine::Image* target = onButton.get()) target->color.a = alpha;
}

}  // namespace kelvan
