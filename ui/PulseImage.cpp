#include "ui/PulseImage.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "engine/ui/Image.h"
#include "ui/Timing.h"

namespace kelvan {

namespace {

constexpr const char* kPulseRoutine = "Pulse";

}  // namespace

void PulseImage::SetImage(engine::Image* image) {
    image_ = engine::WeakRef(image);
}

void PulseImage::OnEnable() {
    engine::Image* target = image_.get();
    if (!target) {
        engine::Debug::LogWarning("PulseImage on '" + gameObject().Path() +
                                  "' has no image to pulse: give it one with SetImage.");
        return;
    }
    target->color = engine::Color::White();
    StartRoutine(kPulseRoutine, Pulse());
}

void PulseImage::OnDisable() {
    // Disabling does not end routines by itself, and the pulse must stop with the component.
    StopRoutine(kPulseRoutine);
}

engine::Routine PulseImage::Pulse() {
    for (;;) {
        co_await FadeTo(fadeMin);
        co_await engine::Seconds{fadeDelay};
        co_await FadeTo(fadeMax);
        co_await engine::Seconds{fadeDelay};
    }
}

engine::Routine PulseImage::FadeTo(float alpha) {
    engine::Image* target = image_.get();
    if (!target) co_return;
    const float from = target->color.a;
    float elapsed = 0.0f;
    while (!HasReached(elapsed, fadeDuration)) {
        co_await engine::NextFrame{};
        target = image_.get();
        if (!target) co_return;
        elapsed += engine().time().deltaTime;
        target->color.a = engine::Lerp(from, alpha, engine::Clamp01(elapsed / fadeDuration));
    }
    target->color.a = alpha;
}

}  // namespace kelvan
