#include "underhood/UnderTheHoodController.h"

#include <string>

#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "drive/SqueakMeterController.h"
#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "toylink/BatteryLevelController.h"
#include "toylink/LinkSubscription.h"
#include "ui/SlideIntoPosition.h"

namespace kelvan {

namespace {

constexpr const char* kGreetingRoutine = "Greeting";

}  // namespace

engine::Event<bool>& UnderTheHoodController::SlideComponents(engine::Engine& engine) {
    return SlideIntoPosition::SlideComponents(engine);
}

void UnderTheHoodController::Start() {
    // The panel's queries must not be mixed with keep-alives while the scene shows.
    if (BLEManager* link = ExistingLink(engine())) link->EnableAppMode(false);
    if (AudioManager* audio = AudioManager::Instance())
        audio->Loop(CHANNEL::SFX_LOOP, AUDIO::SFX_RoboBackgroundLoop, SEC_LOOP_FADE);

    GameManager* game = GameManager::Instance();
    if (game && game->GetHasPlayedUnderTheHood()) {
        SlideInAndGreet();
    } else {
        if (game) game->SetHasPlayedUnderTheHood(true);
        engine::SetActive(instructions, true);
    }
}

void UnderTheHoodController::Update(float) {
    if (engine().input().GetBackKeyDown()) OnBackButtonClicked();
}

void UnderTheHoodController::OnDestroy() {
    // Left another way than back (the toy lost, the pairing scene sends the child to the main
    // menu): the toy is kept in app mode again all the same.
    if (leaving_) return;
    if (BLEManager* link = ExistingLink(engine())) link->EnableAppMode(true);
}

void UnderTheHoodController::SlideInAndGreet() {
    SlideComponents(engine()).Raise(true);
    StartRoutine(kGreetingRoutine, Greeting());
}

engine::Routine UnderTheHoodController::Greeting() {
    co_await engine::Seconds{SEC_BEFORE_GREETING};
    const SqueakMeterController* meter = squeakMeterController.get();
    const BatteryLevelController* battery = batteryLevelController.get();
    if (meter && meter->GetSqueakLevel() != 0)
        PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel);
    else if (battery && battery->currentBatteryPercent > FULL_BATTERY_PERCENT)
        PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Ba_battery_charged);
}

void UnderTheHoodController::OnHelpButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
    slideComponents = false;
    engine::SetActive(instructions, true);
}

void UnderTheHoodController::OnCloseInstructionsButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    engine::SetActive(instructions, false);
    // Only the first visit's panel brings the panels in; help shown later leaves them be.
    if (slideComponents) SlideInAndGreet();
}

void UnderTheHoodController::OnBackButtonClicked() {
    if (leaving_) return;
    leaving_ = true;
    if (AudioManager* audio = AudioManager::Instance())
        audio->Stop(CHANNEL::SFX_LOOP, SEC_LOOP_FADE);
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Back);
    if (BLEManager* link = ExistingLink(engine())) link->EnableAppMode(true);
    SlideComponents(engine()).Raise(false);
    if (GameManager* game = GameManager::Instance())
        StartRoutine(game->LoadSceneAfterDelay(std::string(SceneNames::MainMenuScene),
                                               SEC_BEFORE_MAIN_MENU));
}

}  // namespace kelvan
