#include "impressions/KelvaneQuestionMark.h"

#include "engine/RectTransform.h"

namespace kelvan {

namespace {

float SmoothStep(float t) {
    t = engine::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void KelvaneQuestionMark::OnEnable() {
    elapsedTime = 0.0f;
    originalScale = rectTransform().localScale;
    currState = state::ENLARGE0;
}

void KelvaneQuestionMark::Shrink() {
    elapsedTime = 0.0f;
    originalScale = rectTransform().localScale;
    currState = state::SHRINK1;
}

void KelvaneQuestionMark::Update(float deltaTime) {
    float size = 0.0f;
    float duration = 0.0f;
    state next = state::IDLE;
    switch (currState) {
        case state::IDLE:
            return;
        case state::ENLARGE0:
            size = grow0Size, duration = grow0Duration, next = state::SHRINK0;
            break;
        case state::SHRINK0:
            size = shrink0Size, duration = shrink0Duration, next = state::ENLARGE1;
            break;
        // After the first pop the mark pulses between the two sizes for as long as it shows.
        case state::ENLARGE1:
            size = grow1Size, duration = grow1Duration, next = state::SHRINK0;
            break;
        case state::SHRINK1:
            size = shrink1Size, duration = shrink1Duration, next = state::IDLE;
            break;
    }

    engine::Vector3& scale = rectTransform().localScale;
    elapsedTime += deltaTime;
    if (elapsedTime >= duration) {
        // A phase that moved ends on its size, so frame times that miss its end leave no small
        // gap; one of no length leaves the scale as it is.
        if (duration > 0.0f) scale = {size, size, size};
        // The closing shrink always ends at nothing.
        if (currState == state::SHRINK1) scale = {0, 0, 0};
        originalScale = scale;
        elapsedTime = 0.0f;
        currState = next;
        return;
    }
    const float t = SmoothStep(elapsedTime / duration);
    scale = {engine::Lerp(originalScale.x, size, t), engine::Lerp(originalScale.y, size, t),
             engine::Lerp(originalScale.z, size, t)};
}

}  // namespace kelvan
