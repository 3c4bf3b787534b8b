/*
 * An answer click stops the pulse, shows the answer's image and light, hands the toy's move to the
 * Hot and Cold logic and schedules the next prompt. That prompt arrives after a delay, or earlier
 * through ShowWherePopup, and either way PromptWhere opens the buttons and
 * HoldTheSearchForTheAnswer stops the toy. The flag showwherepopactive links the two routes, and
 * nofindballduringuserinput on the shared logic stays set from a prompt until the next answer
 * clears it.
 */
#include "app/Constants.h"
#include "audio/PlayClip.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/HotAndColdController.h"
#include "games/HotAndColdLogic.h"

// The player's answers, the prompt asking where the ball is, and the answer buttons' pulse.

namespace kelvan {

void HotAndColdController::OnHotButtonClicked() {
    OnAnswer(Answer::Hot);
}

void HotAndColdController::OnColdButtonClicked() {
    OnAnswer(Answer::Cold);
}

void HotAndColdController::OnAnswer(Answer answer) {
    HotAndColdLogic* logic = hotandcoldlogic.get();
    GenericBallLogic* shared = SharedLogic();
    if (!logic || !shared) return;
    const bool hot = answer == Answer::Hot;
    shared->nofindballduringuserinput = false;
    // Cleared before StartDelayedPrompt below, because the routine ends without prompting if it
    // finds this flag set at its start.
    showwherepopactive = false;
    pulsingState = PulsingState::NotPulsing;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    DisplayCenterImage(hot ? "Hot" : "Cold");
    lightColor = hot ? LIGHT_COLOR::RED : LIGHT_COLOR::BLUE;
    FlashAnswerWire(answer,
                    hot ? Constants::ELECTRICITY_RED_GLOW : Constants::ELECTRICITY_BLUE_GLOW);
    if (hot)
        logic->HotAndCold_Hot();
    else
        logic->HotAndCold_Cold();
    // Needs lightColor already set: the restarted routine paints the new colour instead of sitting
    // out the rest of a blink.
    RestartLightBarAnimation();
    StartDelayedPrompt();
    ++(hot ? numHot : numCold);
}

// Repeated calls while the prompt is up skip the image, the sound and the pulse restart, but each
// one still holds the search.
void HotAndColdController::ShowWherePopup() {
    if (!showwherepopactive) {
        showwherepopactive = true;
        SetAnswerButtonsInteractable(false);
        PromptWhere();
    }
    HoldTheSearchForTheAnswer();
}

void HotAndColdController::PromptWhere() {
    lightColor = LIGHT_COLOR::GREEN;
    DisplayCenterImage("Where");
    PulseHotAndColdButtons();
    SetAnswerButtonsInteractable(true);
    PlayClip(CHANNEL::SFX, AUDIO::SFX_GameTakeYourTurn);
}

void HotAndColdController::HoldTheSearchForTheAnswer() {
    if (GenericBallLogic* shared = SharedLogic()) shared->nofindballduringuserinput = true;
    if (HotAndColdLogic* logic = hotandcoldlogic.get()) logic->HotAndCold_NextTurn();
}

void HotAndColdController::StartDelayedPrompt() {
    // One prompt pending at a time: an earlier one would interrupt the run of a later answer.
    StopRoutine(DELAYED_PROMPT_ROUTINE);
    StartRoutine(DELAYED_PROMPT_ROUTINE, DelayThenShowWherePopup());
}

engine::Routine HotAndColdController::DelayThenShowWherePopup() {
    if (showwherepopactive) {
        showwherepopactive = false;
        co_return;
    }
    // The buttons stay closed for the whole wait, 6 seconds by default, so no second click lands
    // during the toy's move. PromptWhere opens them again.
    SetAnswerButtonsInteractable(false);
    co_await engine::Seconds{SEC_TO_SHOW_SEARCHING_IMAGE};
    PromptWhere();
    HoldTheSearchForTheAnswer();
}

void HotAndColdController::SetAnswerButtonsInteractable(bool interactable) {
    for (engine::Button* button : {hotButton.get(), coldButton.get()}) {
        if (!button) continue;
        button->SetInteractable(interactable);
        // Faded while they take no answer, so the child sees when it is their turn.
        const float alpha = interactable ? 1.0f : Constants::DISABLED_COLOR.a;
        // Just the alpha changes, so the image and label keep their own colours.
        if (auto* image = button->GetComponent<engine::Image>()) image->color.a = alpha;
        if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true))
            label->color.a = alpha;
    }
}

// Starts at normal size in the growing phase, so the first pulse frame carries on from scale 1
// without a jump.
void HotAndColdController::PulseHotAndColdButtons() {
    SetAnswerButtonsScale(1.0f);
    pulsingElapsedTime = 0.0f;
    pulsingState = PulsingState::Enlarging;
}

// Also applies the scale of 1 returned while not pulsing, which brings buttons stopped in
// mid-pulse back to normal size.
void HotAndColdController::AdvancePulse(float deltaTime) {
    SetAnswerButtonsScale(AdvanceButtonPulse(pulsingState, pulsingElapsedTime, deltaTime,
                                             ENLARGED_SIZE, PULSING_PERIOD));
}

void HotAndColdController::SetAnswerButtonsScale(float scale) {
    for (engine::Button* button : {hotButton.get(), coldButton.get()})
        if (button) button->rectTransform().localScale = {scale, scale, 1.0f};
}

}  // namespace kelvan
