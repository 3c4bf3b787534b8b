#include "ui/SlideIntoPosition.h"

#include "engine/Engine.h"
#include "ui/Timing.h"

namespace kelvan {

namespace {

// Its own type, so that no other class-wide state of the engine can share its slot.
struct SlideComponentsEvent : engine::Event<bool> {};

constexpr const char* kDelayRoutine = "SlideAfterDelay";

}  // namespace

engine::Event<bool>& SlideIntoPosition::SlideComponents(engine::Engine& engine) {
    return engine.ClassWide<SlideComponentsEvent>();
}

void SlideIntoPosition::SetEndingPositionOnScreen(float x, float y) {
    endingPositionOnScreen = {x, y};
}

void SlideIntoPosition::OnEnable() {
    subscription_ = SlideComponents(engine()).Subscribe([this](bool onScreen) { Slide(onScreen); });
}

void SlideIntoPosition::OnDisable() {
    SlideComponents(engine()).Unsubscribe(subscription_);
    subscription_ = 0;
    // A pending delay would otherwise start a slide after the panel came back.
    StopRoutine(kDelayRoutine);
}

void SlideIntoPosition::Start() {
    engine::Vector2& position = rectTransform().anchoredPosition;
    if (isUsingPositionOffsetInsteadOfAbsolute)
        startingPositionOffscreen = position + startingPositionOffset;
    endingPositionOnScreen = position;
    // Start runs in the object's first frame, so no frame ever shows it laid out.
    position = startingPositionOffscreen;
    hasMovedToStartingPosition = true;
}

void SlideIntoPosition::Slide(bool onScreen) {
    isSlidingOnScreen = onScreen;
    // The latest order wins: an earlier one still waiting for its delay is dropped.
    StopRoutine(kDelayRoutine);
    const float delay =
        onScreen ? delayInSecBeforeSlidingOnScreen : delayInSecBeforeSlidingOffScreen;
    if (delay > 0.0f)
        StartRoutine(kDelayRoutine, StartMovingAfter(delay));
    else
        StartMoving();
}

engine::Routine SlideIntoPosition::StartMovingAfter(float delay) {
    co_await engine::Seconds{delay};
    StartMoving();
}

void SlideIntoPosition::StartMoving() {
    secElapsed = 0.0f;
    isMovingIntoPosition = true;
}

void SlideIntoPosition::Update(float deltaTime) {
    if (!isMovingIntoPosition) return;
    engine::Vector2& position = rectTransform().anchoredPosition;

    secElapsed += deltaTime;
    const float duration =
        isSlidingOnScreen ? durationInSecSlidingOnScreen : durationInSecSlidingOffScreen;
    const engine::Vector2 from =
        isSlidingOnScreen ? startingPositionOffscreen : endingPositionOnScreen;
    const engine::Vector2 to =
        isSlidingOnScreen ? endingPositionOnScreen : startingPositionOffscreen;
    if (HasReached(secElapsed, duration)) {
        position = to;
        isMovingIntoPosition = false;
        return;
    }
    const float t = secElapsed / duration;
    position = {engine::Lerp(from.x, to.x, t), engine::Lerp(from.y, to.y, t)};
}

}  // namespace kelvan
