#include "ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "ui/Timing.h"

namespace kelvan {

namespace {

// Float noise on a position that sits on a panel must not count as past it.
constexpr float kPageEpsilon = 1e-3f;

float EaseOut(float t) {
    const float rest = 1.0f - engine::Clamp01(t);
    return 1.0f - rest * rest * rest;
}

}  // namespace

void ScrollSnap::Start() {
    UpdateLayout();
    laidOut_ = true;
    current_ = ClampPage(startingScreen);
    if (current_ != startingScreen)
        engine::Debug::LogWarning("The scroll-snap menu '" + gameObject().Path() +
                                  "' has no panel " + std::to_string(startingScreen) +
                                  "; it starts on panel " + std::to_string(current_) + ".");
    MoveContentTo(PagePosition(current_));
}

void ScrollSnap::UpdateLayout() {
    engine::GameObject* row = content();
    if (!row && gameObject().childCount() > 0) {
        row = gameObject().GetChild(0);
        SetContent(row);
    }
    if (!row) {
        engine::Debug::LogWarning("The scroll-snap menu '" + gameObject().Path() +
                                  "' has no content: give it one with SetContent.");
        panelCount_ = 0;
        return;
    }
    // A row of panels moves sideways only.
    horizontal = true;
    vertical = false;

    std::vector<engine::GameObject*> panels;
    for (std::size_t i = 0; i < row->childCount(); ++i)
        if (engine::GameObject* child = row->GetChild(i); child->activeSelf())
            panels.push_back(child);
    panelCount_ = panels.size();

    const engine::Vector2 view = gameObject().RectSize();
    laidOutWidth_ = view.x;
    spacing_ = panelSpacing > 0.0f ? panelSpacing : view.x;
    engine::RectTransform& rowRect = row->rectTransform();
    rowRect.anchorMin = {0.0f, 0.0f};
    rowRect.anchorMax = {0.0f, 1.0f};
    rowRect.pivot = {0.0f, 0.5f};
    const float panelsAfterFirst = panels.empty() ? 0.0f : static_cast<float>(panels.size() - 1);
    rowRect.sizeDelta = {view.x + panelsAfterFirst * spacing_, 0.0f};
    rowRect.anchoredPosition.y = 0.0f;

    for (std::size_t i = 0; i < panels.size(); ++i) {
        engine::RectTransform& rect = panels[i]->rectTransform();
        // Each panel gets the size it would have in a slot as big as the viewport (so one that
        // stretches fills it), is pinned to the row's left middle and centred on its slot.
        const engine::Vector2 size = rect.SizeIn(view);
        rect.anchorMin = rect.anchorMax = {0.0f, 0.5f};
        rect.sizeDelta = size;
        const engine::Vector2 pivotToCentre = (engine::Vector2{0.5f, 0.5f} - rect.pivot) * size *
                                              engine::Vector2{rect.localScale.x, rect.localScale.y};
        const float centreX = view.x / 2.0f + static_cast<float>(i) * spacing_;
        rect.anchoredPosition = engine::Vector2{centreX, 0.0f} - pivotToCentre;
    }

    if (laidOut_) {
        current_ = ClampPage(current_);
        snapping_ = false;
        MoveContentTo(PagePosition(current_));
    }
}

int ScrollSnap::ClampPage(int page) const {
    if (panelCount_ == 0) return 0;
    return std::clamp(page, 0, static_cast<int>(panelCount_) - 1);
}

float ScrollSnap::FractionalPage() const {
    const engine::GameObject* row = content();
    if (!row || spacing_ <= 0.0f) return 0.0f;
    return -row->rectTransform().anchoredPosition.x / spacing_;
}

void ScrollSnap::GoToScreen(int index) {
    if (!laidOut_) {
        startingScreen = index;
        return;
    }
    if (index < 0 || index >= PanelCount()) {
        engine::Debug::LogWarning("The scroll-snap menu '" + gameObject().Path() +
                                  "' has no panel " + std::to_string(index) + ".");
        return;
    }
    SnapTo(index);
}

void ScrollSnap::NextScreen() {
    if (CurrentPage() + 1 < PanelCount() || !laidOut_) GoToScreen(CurrentPage() + 1);
}

void ScrollSnap::PreviousScreen() {
    if (CurrentPage() > 0) GoToScreen(CurrentPage() - 1);
}

void ScrollSnap::SnapTo(int page) {
    const engine::GameObject* row = content();
    if (!row) return;
    snapFrom_ = row->rectTransform().anchoredPosition.x;
    snapTo_ = PagePosition(page);
    snapElapsed_ = 0.0f;
    snapping_ = snapFrom_ != snapTo_;
    StopMovement();
    if (page == current_) return;
    current_ = page;
    onPanelChanged.Raise(page);
}

void ScrollSnap::OnBeginDrag(const engine::PointerEventData& event) {
    snapping_ = false;
    ScrollRect::OnBeginDrag(event);
}

void ScrollSnap::OnEndDrag(const engine::PointerEventData& event) {
    const bool wasDragging = isDragging();
    ScrollRect::OnEndDrag(event);
    if (!wasDragging || !laidOut_ || panelCount_ == 0) return;
    const float page = FractionalPage();
    int target = 0;
    if (std::fabs(velocity.x) >= swipeVelocityThreshold) {
        // Content moving left brings the panels on the right into view.
        target = static_cast<int>(velocity.x < 0.0f ? std::ceil(page - kPageEpsilon)
                                                    : std::floor(page + kPageEpsilon));
    } else {
        target = static_cast<int>(std::lround(page));
    }
    SnapTo(ClampPage(target));
}

void ScrollSnap::OnScroll(const engine::PointerEventData& event) {
    if (!isActiveAndEnabled() || !laidOut_) return;
    const engine::Vector2 wheel = event.scrollDelta;
    // Wheel down or right shows the next panel.
    const float step = std::fabs(wheel.x) >= std::fabs(wheel.y) ? wheel.x : -wheel.y;
    if (step > 0.0f) NextScreen();
    if (step < 0.0f) PreviousScreen();
}

void ScrollSnap::MoveContentTo(float x) {
    engine::GameObject* row = content();
    if (!row) return;
    float& current = row->rectTransform().anchoredPosition.x;
    if (current == x) return;
    current = x;
    onValueChanged.Raise(normalizedPosition());
}

void ScrollSnap::LateUpdate() {
    // A row stretched over its parent changes width with the screen; its panels follow, and
    // a glide under way ends on its panel at once.
    if (laidOut_ && !isDragging() && gameObject().RectSize().x != laidOutWidth_) UpdateLayout();
    if (!snapping_ || isDragging()) {
        ScrollRect::LateUpdate();
        return;
    }
    snapElapsed_ += engine().time().unscaledDeltaTime;
    const bool done = !(snapDuration > 0.0f) || HasReached(snapElapsed_, snapDuration);
    MoveContentTo(done ? snapTo_
                       : engine::Lerp(snapFrom_, snapTo_, EaseOut(snapElapsed_ / snapDuration)));
    if (done) snapping_ = false;
    StopMovement();
    // The base still sees every frame, so that it measures the next drag from here.
    ScrollRect::LateUpdate();
}

}  // namespace kelvan
