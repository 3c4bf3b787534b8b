/*
 * Paints the two light-bar columns from lightColor in an endless routine, and lights one wire when
 * an answer is given. The answers and the prompt set lightColor, and HotAndColdBarColor turns it
 * into a state for each bar on every pass.
 */
#include "games/HotAndColdControllerLights.h"

#include <cstddef>

#include "app/Constants.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "games/HotAndColdController.h"

// The light bars coloured by the last answer, and the answer wires' flash.

namespace kelvan {

LIGHT_COLOR HotAndColdBarColor(LIGHT_COLOR mode, bool leftColumn, int index, bool phase) {
    switch (mode) {
        case LIGHT_COLOR::GREEN: {
            // With phase true, bar 0 is lit and bar 1 is off; with phase false, bar 1 is lit and
            // bar 0 is off.
            const bool even = index % 2 == 0;
            return even == phase ? LIGHT_COLOR::GREEN : LIGHT_COLOR::OFF;
        }
        case LIGHT_COLOR::RED:
            return leftColumn ? LIGHT_COLOR::RED : LIGHT_COLOR::OFF;
        case LIGHT_COLOR::BLUE:
            return leftColumn ? LIGHT_COLOR::OFF : LIGHT_COLOR::BLUE;
        case LIGHT_COLOR::OFF:
            break;
    }
    return LIGHT_COLOR::OFF;
}

void HotAndColdController::InstantiateLightBars() {
    engine::Debug::Log("InstantiateLightBars Hot and Cold");
    BuildLightBarColumns(NUM_LIGHT_BARS, LIGHT_BAR_STEP);
    lightColor = LIGHT_COLOR::GREEN;
}

engine::Routine HotAndColdController::LightBarAnimation() {
    bool phase = false;
    for (;;) {
        // Flipped before painting, so the first pass after a restart has phase true and lights the
        // even bars in green mode.
        phase = !phase;
        // The colour is cast to LIGHT_BAR_STATE by number, so the two enums must keep matching
        // values. lightColor is read afresh on each pass, so the prompt's green shows at the next
        // blink without a restart.
        for (std::size_t i = 0; i < leftLightBar.size(); ++i)
            SetLightBar(leftLightBar[i], static_cast<LIGHT_BAR_STATE>(HotAndColdBarColor(
                                             lightColor, true, static_cast<int>(i), phase)));
        for (std::size_t i = 0; i < rightLightBar.size(); ++i)
            SetLightBar(rightLightBar[i], static_cast<LIGHT_BAR_STATE>(HotAndColdBarColor(
                                              lightColor, false, static_cast<int>(i), phase)));
        co_await engine::Seconds{SEC_LIGHT_BAR_BLINK};
    }
}

// The running routine is stopped first, so that two of them never paint the same bars with
// different phases.
void HotAndColdController::RestartLightBarAnimation() {
    StopRoutine(LIGHT_BAR_ROUTINE);
    StartRoutine(LIGHT_BAR_ROUTINE, LightBarAnimation());
}

void HotAndColdController::FlashAnswerWire(Answer answer, engine::Color glowColor) {
    const bool hot = answer == Answer::Hot;
    // The answer wires sit inside the result flash's group, which a result leaves hidden.
    if (engine::GameObject* group = electricityEffects.get()) group->SetActive(true);
    // The other wire may still be lit from an earlier, different answer.
    if (engine::GameObject* other =
            (hot ? coldWireElectricityEffects : hotWireElectricityEffects).get())
        other->SetActive(false);
    SetWireColor(hot ? hotWireElectricityEffects : coldWireElectricityEffects,
                 Constants::ELECTRICITY_TINT, glowColor);
}

}  // namespace kelvan
