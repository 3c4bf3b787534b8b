/*
 * Turns the scroll area's position into a selected index and brings the wheel to rest on an entry.
 * UpdateContent reads the index from the content's position and, on a looping wheel, moves the
 * content by a whole cycle at either end. Releasing the pointer or turning the mouse wheel starts
 * BrakeRoutine, which waits for the coasting to slow, glides to its target and reports through
 * ChangeValue and WheelStopped. _coBreak is non-zero for that time. Awake has to run before Init,
 * as it finds the content and the row height the entries are made with.
 */
#include "core/wheel/UIParentalControlWheel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/utils/UIAlphaFader.h"
#include "core/wheel/UIClickSound.h"
#include "core/wheel/UIWheelEntryMarker.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/ScrollRect.h"

namespace Corvax::Core::AgeVerification {

using Corvax::Utils::UI::UIAlphaFader;

// The cast holds because Awake fills _scrollRect from a ScrollRect only; the result is null
// without one, so callers check it.
engine::ScrollRect* UIParentalControlWheel::scrollRect() const {
    return static_cast<engine::ScrollRect*>(_scrollRect.get());
}

void UIParentalControlWheel::Awake() {
    if (contentObject) _rectContent = contentObject->weak();
    if (auto* scroll = GetComponent<engine::ScrollRect>()) {
        _scrollRect = scroll->weak();
        scroll->horizontal = false;
        scroll->vertical = true;
        // The wheel keeps its entries in reach itself: by wrapping or by gliding back.
        scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
        if (contentObject) scroll->SetContent(contentObject);
    }
    // An odd number of rows leaves one exactly in the middle, on the selection line.
    if (_numVisibleEntries % 2 == 0) _numVisibleEntries += 1;
    // The height is a divisor in UpdateContent, so it must not be zero.
    _templateHeight = wheelEntryMarkerTemplate.height > 0 ? wheelEntryMarkerTemplate.height : 1;
    _rectOriginOffset = _templateHeight * (static_cast<float>(_numVisibleEntries) * 0.5f);
    if (engine::GameObject* content = _rectContent.get()) {
        // Anchored where an anchored position of templateHeight × (index − 1.5 + visible / 2)
        // is a local position of templateHeight × index, so the index read from the anchored
        // position is the entry centred on the selection line.
        const float viewHeight = _templateHeight * static_cast<float>(_numVisibleEntries);
        // With 5 rows of 90, the view is 450 high and this offset is 90, which puts the anchor at
        // 0.5 + 90 / 450 = 0.7.
        const float localOffset =
            _templateHeight * (static_cast<float>(_numVisibleEntries) * 0.5f - 1.5f);
        auto& rect = content->rectTransform();
        rect.anchorMin = {0.5f, 0.5f + localOffset / viewHeight};
        rect.anchorMax = rect.anchorMin;
        rect.pivot = {0.5f, 0.5f};
        rect.sizeDelta = {rectTransform().sizeDelta.x, _templateHeight};
        gameObject().rectTransform().sizeDelta.y = viewHeight;
    }
}

void UIParentalControlWheel::Start() {
    if (auto* scroll = scrollRect())
        scrollSubscription_ =
            scroll->onValueChanged.Subscribe([this](engine::Vector2) { UpdateContent(); });
}

void UIParentalControlWheel::OnDestroy() {
    if (auto* scroll = scrollRect()) scroll->onValueChanged.Unsubscribe(scrollSubscription_);
}

float UIParentalControlWheel::ContentLocalY() const {
    const engine::GameObject* content = _rectContent.get();
    if (!content) return 0;
    const auto& view = rectTransform();
    return content->rectTransform().LocalPositionIn(view.sizeDelta, view.pivot).y;
}

void UIParentalControlWheel::SetContentLocalY(float y) {
    engine::GameObject* content = _rectContent.get();
    if (!content) return;
    // Moves by the difference, because the anchored position and the local one are measured from
    // different origins. UpdateContent may then wrap the content, leaving it a whole cycle away
    // from y.
    content->rectTransform().anchoredPosition.y += y - ContentLocalY();
    UpdateContent();
}

void UIParentalControlWheel::ShiftContentY(float dy) {
    // The sum is never reset; a glide compares it with the value it had at its own start.
    cycleShift_ += dy;
    if (auto* scroll = scrollRect()) {
        scroll->ShiftContent({0, dy});
    } else if (engine::GameObject* content = _rectContent.get()) {
        content->rectTransform().anchoredPosition.y += dy;
    }
}

void UIParentalControlWheel::Init(const std::vector<std::string>& entries,
                                  bool fadeOutNonSelectedValuesOnWheelStop,
                                  float fadeOutNonSelectedValuesSpeed) {
    // Both settings must be in place before the markers are made, as CreateMarker reads them to
    // set up the faders.
    _fadeOutNonSelectedValuesOnWheelStop = fadeOutNonSelectedValuesOnWheelStop;
    _fadeOutNonSelectedValuesSpeed = fadeOutNonSelectedValuesSpeed;
    if (engine::GameObject* content = _rectContent.get()) {
        // Counting down keeps the remaining indices valid whether or not a destroyed child leaves
        // the list at once.
        for (std::size_t i = content->childCount(); i-- > 0;)
            engine().Destroy(*content->GetChild(i));
    }
    _list.clear();
    const int count = static_cast<int>(entries.size());
    for (int i = 0; i < count; ++i)
        if (UIWheelEntryMarker* marker = CreateMarker(entries[i], i)) _list.push_back(marker);
    // Copies fill the rows beyond both ends, so a wrap shows no gap. With 12 entries, position 12
    // repeats entry 0 and position -1 repeats entry 11. They stay out of _list, so NumEntries
    // counts the real entries alone.
    if (loopValues && _numVisibleEntries > 0 && count > 0) {
        for (int i = 0; i < _numVisibleEntries; ++i) {
            CreateMarker(entries[i % count], count + i);
            // The second remainder brings a negative one back into range: with 3 entries and i =
            // 4, -2 becomes 1.
            CreateMarker(entries[((count - 1 - i) % count + count) % count], -(i + 1));
        }
    }
    if (count > 0 && _selectedEntryIndex >= count) Select(count - 1);
    WheelStopped();
}

UIWheelEntryMarker* UIParentalControlWheel::CreateMarker(const std::string& text, int position) {
    engine::GameObject* content = _rectContent.get();
    if (!content || !wheelEntryMarkerTemplate.make) return nullptr;
    UIWheelEntryMarker& marker = wheelEntryMarkerTemplate.make(*content);
    marker.Init(text, position);
    auto& rect = marker.gameObject().rectTransform();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    // Later entries lie lower: with rows of 90, position 2 sits at -180, and moving the content up
    // by 180 brings it to the selection line.
    rect.anchoredPosition.y = -_templateHeight * static_cast<float>(position);
    marker.gameObject().SetActive(true);
    if (_fadeOutNonSelectedValuesOnWheelStop) {
        auto& fader = marker.gameObject().AddComponent<UIAlphaFader>();
        fader.fadeInAlpha = 1;
        fader.fadeOutAlpha = 0;
        fader.startFadeOut = false;
        fader.fadeSpeed = _fadeOutNonSelectedValuesSpeed;
        // With target and current alpha both 0, the fader sees no gap and the entry stays hidden
        // until it is told to show.
        fader.SetTarget(0);
        fader.UpdateAlpha(0);
    }
    return &marker;
}

void UIParentalControlWheel::Select(int index) {
    engine::Debug::Log("Select");
    // Set here as well because UpdateContent, reached through the next step, leaves the index
    // alone when there are fewer entries than visible rows.
    _selectedEntryIndex = index;
    SetContentLocalY(_templateHeight * static_cast<float>(index));
    ChangeValue(index, true);
    if (_fadeOutNonSelectedValuesOnWheelStop && index >= 0 && index < NumEntries())
        if (auto* fader = _list[index]->GetComponent<UIAlphaFader>()) fader->SetAlpha(1);
}

void UIParentalControlWheel::ChangeValue(int index, bool playSound) {
    // A click still sounding is not started again, so quick changes do not cut it short.
    if (playSound && dialChangeSound && !dialChangeSound->isPlaying()) dialChangeSound->Play();
    valueChangeCallback.Raise(index);
}

void UIParentalControlWheel::WheelStopped() {
    engine::Debug::Log("WheelStopped");
    if (OnChangeCallback) OnChangeCallback();
    FadeNonSelectedEntried(false);
}

void UIParentalControlWheel::WheelTouched() {
    // Undoes the switch-off UpdateContent makes at a slow wrap, so the next flick can coast again.
    if (auto* scroll = scrollRect()) scroll->inertia = true;
    FadeNonSelectedEntried(true);
}

void UIParentalControlWheel::Brake() {
    if (_isBreaking()) return;
    StartGlide(std::nullopt);
}

void UIParentalControlWheel::StartGlide(std::optional<int> target) {
    if (!gameObject().activeInHierarchy()) return;
    // While the wheel still coasts without a chosen target, the current selection stands in for
    // it.
    glideTarget_ = target.value_or(_selectedEntryIndex);
    // Set before the routine's first step, which may end it at once.
    _coBreak = 1;
    const engine::RoutineId id = StartRoutine("Brake", BrakeRoutine(target));
    // A routine that has already ended left 0 here. Storing its id then would keep _isBreaking
    // true and make Brake return early from then on.
    if (_coBreak != 0) _coBreak = id;
}

void UIParentalControlWheel::CancelBrake() {
    if (_coBreak != 0) StopRoutine(_coBreak);
    _coBreak = 0;
}

engine::Routine UIParentalControlWheel::BrakeRoutine(std::optional<int> chosen) {
    engine::ScrollRect* scroll = scrollRect();
    if (!scroll) {
        engine::Debug::LogError("Missing Scroll Rect");
        _coBreak = 0;
        co_return;
    }
    // The wait also ends if the scroll area is gone, so the routine cannot hang on it.
    co_await engine::While([this] {
        engine::ScrollRect* s = scrollRect();
        return s && std::fabs(s->velocity.y) >= MIN_BREAK_VELOCITY;
    });
    engine::Debug::Log("Brake " + std::to_string(_selectedEntryIndex));
    // A flick ends on the entry it slowed down on; a wheel step on the one it was sent to.
    const int target = chosen.value_or(_selectedEntryIndex);
    glideTarget_ = target;
    const float shiftAtStart = cycleShift_;
    const float start = ContentLocalY();
    const float end = _templateHeight * static_cast<float>(target);
    const float duration = breakingTime;
    float remaining = duration;
    // A breakingTime of 0 skips the loop, and with it the division, and the content goes straight
    // to the target.
    while (remaining > 0) {
        const float moved = cycleShift_ - shiftAtStart;
        // Setting the position can wrap the content, and the next pass adds that shift. With 12
        // looping entries of 90, a glide from 990 to 1080 wraps past 1035, and a planned 1040
        // becomes -40.
        SetContentLocalY(start + moved + (end - start) * (1 - remaining / duration));
        remaining -= engine().time().unscaledDeltaTime;
        co_await engine::NextFrame{};
    }
    if (engine::ScrollRect* s = scrollRect()) s->StopMovement();
    // The last pass of the loop stops short of the full distance, so the exact end is set here.
    SetContentLocalY(end + (cycleShift_ - shiftAtStart));
    const int count = NumEntries();
    // A looping target may lie outside the list: with 12 entries, 12 reports 0 and -1 reports 11.
    const int value = (loopValues && count > 0) ? ((target % count) + count) % count : target;
    // Cleared before the callbacks, so that a handler sees no glide in progress and may start a
    // new one.
    _coBreak = 0;
    ChangeValue(value, true);
    WheelStopped();
}

void UIParentalControlWheel::UpdateContent() {
    engine::GameObject* content = _rectContent.get();
    const int count = NumEntries();
    if (!content || count == 0 || count < _numVisibleEntries) return;
    // With 5 rows of 90, entry 3 is centred at an anchored 180: (180 + 225) / 90 = 4.5, cut to 4,
    // less 1 gives 3. The half keeps the index steady for half a row either way.
    int index =
        static_cast<int>(std::trunc(
            (content->rectTransform().anchoredPosition.y + _rectOriginOffset) / _templateHeight)) -
        1;
    if (loopValues) {
        const float speed = scrollRect() ? std::fabs(scrollRect()->velocity.y) : 0.0f;
        if (index < 0 || index >= count) {
            if (speed < LOOP_INERTIA_SPEED && scrollRect()) scrollRect()->inertia = false;
            const int cycles = index < 0 ? 1 : -1;
            // With 12 entries, -1 becomes 11 and the content moves up by 12 rows; 12 becomes 0 and
            // it moves down by as much.
            _selectedEntryIndex = index + cycles * count;
            ShiftContentY(static_cast<float>(cycles) * _templateHeight * static_cast<float>(count));
            return;
        }
    } else {
        // The content may be dragged past the ends; the index stays on the end entry, which the
        // glide then returns to.
        index = std::clamp(index, 0, count - 1);
    }
    _selectedEntryIndex = index;
}

void UIParentalControlWheel::FadeNonSelectedEntried(bool fadeIn) {
    if (!_fadeOutNonSelectedValuesOnWheelStop) return;
    for (int i = 0; i < NumEntries(); ++i) {
        auto* fader = _list[i]->GetComponent<UIAlphaFader>();
        if (!fader) continue;
        if (i == _selectedEntryIndex)
            fader->SetAlpha(1);
        else if (fadeIn)
            fader->FadeIn();
        else
            fader->SetTarget(fader->fadeOutAlpha);
    }
}

void UIParentalControlWheel::OnPointerDown(const engine::PointerEventData&) {
    CancelBrake();
    WheelTouched();
}

void UIParentalControlWheel::OnPointerUp(const engine::PointerEventData&) {
    Brake();
}

void UIParentalControlWheel::OnBeginDrag(const engine::PointerEventData& event) {
    CancelBrake();
    if (bars) bars->FadeIn();
    if (auto* scroll = scrollRect()) scroll->OnBeginDrag(event);
}

void UIParentalControlWheel::OnDrag(const engine::PointerEventData& event) {
    if (auto* scroll = scrollRect()) scroll->OnDrag(event);
}

void UIParentalControlWheel::OnEndDrag(const engine::PointerEventData& event) {
    if (auto* scroll = scrollRect()) scroll->OnEndDrag(event);
    // OnPointerUp brakes too; whichever call comes second returns at once while the first routine
    // is running.
    Brake();
    if (bars) bars->SetTarget(bars->fadeOutAlpha);
}

void UIParentalControlWheel::OnScroll(const engine::PointerEventData& event) {
    const float notches = event.scrollDelta.y != 0 ? event.scrollDelta.y : event.scrollDelta.x;
    if (notches == 0) return;
    // Steps made during a glide add up: on the way to 3, one more step down aims at 4. It must be
    // read before CancelBrake clears the state.
    const int base = _isBreaking() ? glideTarget_ : _selectedEntryIndex;
    CancelBrake();
    WheelTouched();
    // Wheel up shows what is above: the earlier entries.
    const int steps = std::max(1, static_cast<int>(std::lround(std::fabs(notches))));
    int target = base + (notches > 0 ? -steps : steps);
    const int count = NumEntries();
    if (count == 0) return;
    if (loopValues)
        target = std::clamp(target, -count, 2 * count - 1);
    else
        target = std::clamp(target, 0, count - 1);
    // Ends any coasting, which BrakeRoutine would otherwise wait out before it glides.
    if (auto* scroll = scrollRect()) scroll->StopMovement();
    StartGlide(target);
}

}  // namespace Corvax::Core::AgeVerification
