#pragma once

#include <cstddef>

#include "engine/Event.h"
#include "engine/ui/ScrollRect.h"

namespace kelvan {

// A sideways row of panels that scrolls a panel at a time: the content's children are laid
// out side by side, a drag settles on the nearest panel or, when flung, on the next one in the
// fling's direction, and code or buttons can move it to any panel.
class ScrollSnap : public engine::ScrollRect {
  public:
    // The panel shown first; set it before the first frame (a later change takes no effect).
    int startingScreen = 0;
    // Distance between the centres of neighbouring panels; 0: the viewport's width.
    float panelSpacing = 0.0f;
    // A release faster than this (canvas units per second) moves on in the fling's direction.
    float swipeVelocityThreshold = 200.0f;
    // Seconds the glide to a panel takes.
    float snapDuration = 0.3f;

    // Raised with the new panel's index whenever the current panel changes.
    engine::Event<int> onPanelChanged;

    // The panel shown, or being glided to.
    int CurrentPage() const { return laidOut_ ? current_ : startingScreen; }
    int PanelCount() const { return static_cast<int>(panelCount_); }
    bool isSnapping() const { return snapping_; }

    // Glides to the panel; before the first frame it becomes the starting panel instead.
    void GoToScreen(int index);
    void NextScreen();
    void PreviousScreen();
    // Lays the panels out again, after some were added, removed, shown or hidden.
    void UpdateLayout();

    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;
    // A wheel step moves one panel.
    void OnScroll(const engine::PointerEventData& event) override;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    float PagePosition(int page) const { return -static_cast<float>(page) * spacing_; }
    float FractionalPage() const;
    int ClampPage(int page) const;
    void SnapTo(int page);
    void MoveContentTo(float x);

    std::size_t panelCount_ = 0;
    float spacing_ = 0.0f;
    float laidOutWidth_ = 0.0f;  // the viewport's width the panels were laid out for
    int current_ = 0;
    bool laidOut_ = false;
    bool snapping_ = false;
    float snapFrom_ = 0.0f;
    float snapTo_ = 0.0f;
    float snapElapsed_ = 0.0f;
};

}  // namespace kelvan
