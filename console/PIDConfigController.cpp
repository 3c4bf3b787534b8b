#include "console/PIDConfigController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "toylink/LinkSubscription.h"

namespace kelvan {

namespace {

// Does nothing when the label is unset or already gone, so callers need no check.
void Write(const engine::Weak<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get()) t->text = std::move(text);
}

}  // namespace

void PIDConfigController::OnEnable() {
    pidSubscription_ = BLEManager::OnPIDParametersReceived().Subscribe(
        [this](std::uint8_t i, std::uint32_t p, std::uint32_t ii, std::uint32_t d) {
            OnPIDParametersReceived(i, p, ii, d);
        });
}

// The callback captures this, so it has to be removed before the component can go away.
void PIDConfigController::OnDisable() {
    BLEManager::OnPIDParametersReceived().Unsubscribe(pidSubscription_);
    pidSubscription_ = 0;
}

void PIDConfigController::Start() {
    Write(reportText, "No answer yet");
    Show();
}

void PIDConfigController::Show() {
    Write(indexText, std::to_string(index));
    Write(pText, std::to_string(pValue));
    Write(iText, std::to_string(iValue));
    Write(dText, std::to_string(dValue));
}

// The sum is taken in 64 bits and clamped before narrowing, so it stops at the ends instead of
// wrapping: 5 with a step of -10 gives 0, and 4294967290 plus 10 gives 4294967295.
void PIDConfigController::Change(std::uint32_t& value, std::int64_t step) {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    value = static_cast<std::uint32_t>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(value) + step, 0, std::numeric_limits<std::uint32_t>::max()));
    Show();
}

void PIDConfigController::OnIndexDownButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // INDEX_COUNT is added first so that the remainder is never taken of a negative number: 0
    // becomes (0 + 4 - 1) % 4 = 3.
    index = (index + INDEX_COUNT - 1) % INDEX_COUNT;
    Show();
}

void PIDConfigController::OnIndexUpButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    index = (index + 1) % INDEX_COUNT;
    Show();
}

void PIDConfigController::OnRequestPIDButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // Written before the request, so that an answer is never overwritten by this notice.
    Write(reportText, "Asked for index " + std::to_string(index) + "...");
    if (BLEManager* link = ExistingLink(engine()))
        link->RequestPIDParameters(static_cast<std::uint8_t>(index));
}

void PIDConfigController::OnSetPIDButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    Write(reportText, "Set index " + std::to_string(index));
    if (BLEManager* link = ExistingLink(engine()))
        link->SetPIDParameters(static_cast<std::uint8_t>(index), pValue, iValue, dValue);
}

void PIDConfigController::OnPIDParametersReceived(std::uint8_t i, std::uint32_t p, std::uint32_t ii,
                                                  std::uint32_t d) {
    // The byte is promoted to int by std::to_string and so appears as a number, not as a
    // character.
    Write(reportText, "Toy: index " + std::to_string(i) + "  P " + std::to_string(p) + "  I " +
                          std::to_string(ii) + "  D " + std::to_string(d));
    // The toy's values become the ones to edit, for the index it answered for.
    if (i < INDEX_COUNT) index = i;
    // Edits not yet sent are lost here, since the toy's values replace them.
    pValue = p;
    iValue = ii;
    dValue = d;
    Show();
}

}  // namespace kelvan
