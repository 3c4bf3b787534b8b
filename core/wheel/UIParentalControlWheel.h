#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/PointerHandlers.h"
#include "engine/Routine.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace Corvax::Utils::UI {
class UIAlphaFader;
}

namespace Corvax::Core::AgeVerification {

class UIClickSound;
class UIWheelEntryMarker;

// A vertical picker wheel on a scroll area: flicked, it coasts, then glides the nearest entry
// onto the selection line in the middle, clicks and reports the value. Entries may loop and
// the ones not selected may fade out while it rests.
//
// It goes on the scroll area's object before the scroll area, so that it sees the pointer
// first and passes drags on. The area has a fixed size (equal anchors) and a centred pivot;
// the wheel sets its height to the visible entries and anchors the content.
class UIParentalControlWheel : public engine::Component,
                               public engine::PointerDownHandler,
                               public engine::PointerUpHandler,
                               public engine::DragHandler,
                               public engine::ScrollHandler {
  public:
    static constexpr float MIN_BREAK_VELOCITY = 50.0f;
    static constexpr float DEFAULT_FADE_SPEED = 3.0f;
    // Below this scroll speed a wrap-around stops the coasting, so the glide stays short.
    static constexpr float LOOP_INERTIA_SPEED = 250.0f;

    // Raised with the entry index whenever a value is set.
    engine::Event<int> valueChangeCallback;
    // The engine copies no objects, so the entry template is a maker of one new entry under
    // the given parent, with the entry's row height.
    struct EntryTemplate {
        std::function<UIWheelEntryMarker&(engine::GameObject& parent)> make;
        float height = 1.0f;
    };
    EntryTemplate wheelEntryMarkerTemplate;
    engine::GameObject* contentObject = nullptr;
    float breakingTime = 0.5f;
    Corvax::Utils::UI::UIAlphaFader* bars = nullptr;
    // Each time the wheel comes to rest, and at the end of Init.
    std::function<void()> OnChangeCallback;
    int _numVisibleEntries = 5;
    UIClickSound* dialChangeSound = nullptr;
    bool loopValues = false;

    void Init(const std::vector<std::string>& entries, bool fadeOutNonSelectedValuesOnWheelStop,
              float fadeOutNonSelectedValuesSpeed);
    void Select(int index);
    int GetSelected() const { return _selectedEntryIndex; }
    void ChangeValue(int index, bool playSound);
    void WheelStopped();
    virtual void WheelTouched();
    void Brake();
    void CancelBrake();
    virtual void UpdateContent();
    virtual UIWheelEntryMarker* CreateMarker(const std::string& text, int position);
    void FadeNonSelectedEntried(bool fadeIn);

    bool _isBreaking() const { return _coBreak != 0; }
    int NumEntries() const { return static_cast<int>(_list.size()); }
    float templateHeight() const { return _templateHeight; }
    // The content's position relative to the middle of the area: templateHeight() × index puts
    // that entry on the selection line.
    float ContentLocalY() const;

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;
    // A wheel step moves one entry per notch, and glides there.
    void OnScroll(const engine::PointerEventData& event) override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Glides to the entry at target, which may lie one cycle beyond either end of a looping
    // wheel.
    // Without a target, the glide goes to the entry selected once the coasting has slowed.
    void StartGlide(std::optional<int> target);
    engine::Routine BrakeRoutine(std::optional<int> target);
    void SetContentLocalY(float y);
    void ShiftContentY(float dy);

    int _selectedEntryIndex = 0;
    engine::Weak<engine::GameObject> _rectContent;
    engine::Weak<engine::Component> _scrollRect;
    engine::RoutineId _coBreak = 0;
    std::vector<UIWheelEntryMarker*> _list;
    float _templateHeight = 1.0f;
    float _rectOriginOffset = 0.0f;
    bool _fadeOutNonSelectedValuesOnWheelStop = false;
    float _fadeOutNonSelectedValuesSpeed = DEFAULT_FADE_SPEED;
    engine::SubscriptionId scrollSubscription_ = 0;
    int glideTarget_ = 0;
    // How far wrap-arounds have moved the content, so that a glide under way moves with it.
    float cycleShift_ = 0.0f;

    engine::ScrollRect* scrollRect() const;
};

}  // namespace Corvax::Core::AgeVerification
