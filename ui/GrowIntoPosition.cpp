#include "ui/GrowIntoPosition.h"

#include "engine/RectTransform.h"
#include "ui/Timing.h"

namespace kelvan {

namespace {

float SmoothStep(float t) {
    t = engine::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

engine::Vector3 Uniform(float size) {
    return {size, size, size};
}

}  // namespace

void GrowIntoPosition::OnEnable() {
    Enter(State::ENLARGE0);
}

void GrowIntoPosition::Shrink() {
    Enter(State::SHRINK1);
}

void GrowIntoPosition::Enter(State state) {
    state_ = state;
    elapsed_ = 0.0f;
    stateStartScale_ = rectTransform().localScale;
}

void GrowIntoPosition::Update(float deltaTime) {
    struct Step {
        float size;
        float duration;
        State next;
    };
    Step step{};
    switch (state_) {
        case State::IDLE:
            return;
        case State::ENLARGE0:
            step = {grow0Size, grow0Duration, State::SHRINK0};
            break;
        case State::SHRINK0:
            step = {shrink0Size, shrink0Duration, State::ENLARGE1};
            break;
        case State::ENLARGE1:
            step = {grow1Size, grow1Duration, State::IDLE};
            break;
        case State::SHRINK1:
            step = {shrink1Size, shrink1Duration, State::IDLE};
            break;
    }

    engine::Vector3& scale = rectTransform().localScale;
    elapsed_ += deltaTime;
    if (HasReached(elapsed_, step.duration)) {
        // Each step ends exactly on its size, so the next one starts from there.
        scale = state_ == State::SHRINK1 ? Uniform(0.0f) : Uniform(step.size);
        Enter(step.next);
        return;
    }
    const float t = SmoothStep(elapsed_ / step.duration);
    scale = {engine::Lerp(stateStartScale_.x, step.size, t),
             engine::Lerp(stateStartScale_.y, step.size, t),
             engine::Lerp(stateStartScale_.z, step.size, t)};
}

}  // namespace kelvan
