#include "menus/PlayMenuSceneController.h"

#include <string>

#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "menus/AnimateMenuController.h"
#include "ui/ScrollSnap.h"

namespace kelvan {

namespace {

constexpr const char* kStartRoutine = "StartMenu";
constexpr const char* kLoadRoutine = "LoadSceneAfterDelay";
constexpr float kGameDelay = 0.25f;
constexpr float kBackDelay = 0.5f;
constexpr float kMusicFadeOut = 0.5f;
constexpr float kAnimateOutTime = 0.3f;
constexpr float kAnimateInDelay = 0.2f;
constexpr float kAnimateInTime = 1.0f;
constexpr float kStartScale = 0.05f;

// A game's scene, by game number; only Impressions has music of its own.
struct Game {
    std::string_view scene;
    bool stopsMusic;
};
constexpr Game kGames[PlayMenuSceneController::GAME_COUNT] = {
    {SceneNames::HotAndColdScene, false},
    {SceneNames::ImpressionsScene, true},
    {SceneNames::FindTheBallScene, false},
};

void StopMusic() {
    if (AudioManager* audio = AudioManager::Instance()) audio->Stop(CHANNEL::MUSIC, kMusicFadeOut);
}

}  // namespace

void PlayMenuSceneController::SetAnimateMenuController(
    AnimateMenuController* animateMenuController) {
    animateMenuController_ = engine::WeakRef(animateMenuController);
}

// -------------------------------------------------------------------------------- Lifecycle

void PlayMenuSceneController::Awake() {
    ScrollSnap* snap = engine().FindObjectOfType<ScrollSnap>(true);
    scrollSnap_ = engine::WeakRef(snap);
    if (!snap) {
        engine::Debug::LogWarning("The games menu found no scroll-snap menu in its scene.");
        return;
    }
    if (const GameManager* game = GameManager::Instance())
        snap->startingScreen = game->LastSelectedPlayMenuPanel;
}

void PlayMenuSceneController::OnEnable() {
    if (ScrollSnap* snap = scrollSnap_.get())
        panelChanged_ = snap->onPanelChanged.Subscribe([this](int) { PanelChanged(); });
}

void PlayMenuSceneController::OnDisable() {
    if (ScrollSnap* snap = scrollSnap_.get()) snap->onPanelChanged.Unsubscribe(panelChanged_);
    panelChanged_ = 0;
}

void PlayMenuSceneController::Start() {
    StartRoutine(kStartRoutine, StartMenu());
}

engine::Routine PlayMenuSceneController::StartMenu() {
    // Coming back from a game the loop goes on where it was rather than starting over.
    AudioManager* audio = AudioManager::Instance();
    if (audio && !audio->IsClipPlaying(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3))
        audio->Loop(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3);

    co_await engine::Seconds{kAnimateInDelay};
    if (AnimateMenuController* animate = animateMenuController_.get()) {
        animate->rectTransform().localScale = {kStartScale, kStartScale, kStartScale};
        animate->AnimateIn(kAnimateInTime);
    }
}

void PlayMenuSceneController::Update(float) {
    if (engine().input().GetBackKeyDown()) OnBackButtonClicked();
}

// --------------------------------------------------------------------------------- Handlers

void PlayMenuSceneController::OnButtonClicked(int game) {
    if (game < 0 || game >= GAME_COUNT) {
        engine::Debug::LogWarning("The games menu has no game " + std::to_string(game) + ".");
        return;
    }
    const Game& chosen = kGames[game];
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ModeEnter);
    if (chosen.stopsMusic) StopMusic();
    if (GameManager* manager = GameManager::Instance()) manager->LastSelectedPlayMenuPanel = game;
    Leave(chosen.scene, kGameDelay);
}

void PlayMenuSceneController::OnBackButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Back);
    StopMusic();
    Leave(SceneNames::MainMenuScene, kBackDelay);
}

void PlayMenuSceneController::Leave(std::string_view scene, float delay) {
    if (GameManager* manager = GameManager::Instance())
        StartRoutine(kLoadRoutine, manager->LoadSceneAfterDelay(std::string(scene), delay));
    if (AnimateMenuController* animate = animateMenuController_.get())
        animate->AnimateOut(kAnimateOutTime);
}

void PlayMenuSceneController::PanelChanged() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
}

}  // namespace kelvan
