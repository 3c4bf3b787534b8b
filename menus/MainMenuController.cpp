#include "menus/MainMenuController.h"

#include "app/Constants.h"
#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "core/analytics/AnalyticManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/AnimateMenuController.h"
#include "pairing/PairingSceneController.h"
#include "toylink/BLEManager.h"
#include "ui/ScrollSnap.h"

namespace kelvan {

// A panel that leads into another scene through the loading scene.
struct MainMenuController::Mode {
    std::string_view sprite;
    int panel;
    std::string_view scene;
    bool stopsMusic;
    // The screen reported to analytics; empty reports nothing.
    std::string_view screen;
};

namespace {

constexpr const char* kStartRoutine = "StartMenu";
constexpr const char* kPollRoutine = "PollDockStatus";
constexpr const char* kLoadRoutine = "LoadSceneAfterDelay";
constexpr int kLearnAboutToyPanel = 2;
constexpr float kLeaveDelay = 0.25f;
constexpr float kMusicFadeOut = 0.25f;
constexpr float kAnimateOutTime = 0.3f;
constexpr float kAnimateInDelay = 0.2f;
constexpr float kAnimateInTime = 1.0f;
constexpr float kStartScale = 0.05f;
constexpr float kHelloDelay = 1.0f;

bool IsOffSprite(std::string_view sprite) {
    using Menu = MainMenuController;
    if (!sprite.ends_with(Menu::OFF_SUFFIX)) return false;
    const std::string_view panel = sprite.substr(0, sprite.size() - Menu::OFF_SUFFIX.size());
    return panel == Menu::BUDDY_CONTROL_SPRITE || panel == Menu::UNDER_THE_HOOD_SPRITE ||
           panel == Menu::PLAY_SPRITE;
}

// A sprite's name is its resource name without the folders.
std::string_view SpriteName(std::string_view resource) {
    const std::size_t slash = resource.rfind('/');
    return slash == std::string_view::npos ? resource : resource.substr(slash + 1);
}

void ReportScreen(std::string_view screen) {
    if (screen.empty()) return;
    if (auto* analytics = Corvax::Core::Analytics::AnalyticManager::instance())
        analytics->UISelected(std::string(screen));
}

}  // namespace

const MainMenuController::Mode* MainMenuController::FindMode(std::string_view sprite) {
    static constexpr Mode kModes[] = {
        {BUDDY_CONTROL_SPRITE, 0, SceneNames::BuddyControlScene, true, "Control_Screen"},
        {SETTINGS_SPRITE, 1, SceneNames::SettingsScene, false, "Settings_Screen"},
        {UNDER_THE_HOOD_SPRITE, 3, SceneNames::UnderTheHoodScene, false, "HangOut_Screen"},
        {PLAY_SPRITE, 4, SceneNames::PlayMenuScene, true, ""},
    };
    for (const Mode& mode : kModes)
        if (mode.sprite == sprite) return &mode;
    return nullptr;
}

// ------------------------------------------------------------------------- Scene references

void MainMenuController::SetConnectionIcons(engine::GameObject* bleConnected,
                                            engine::GameObject* bleNotConnected) {
    bleConnected_ = engine::WeakRef(bleConnected);
    bleNotConnected_ = engine::WeakRef(bleNotConnected);
}

void MainMenuController::SetPopups(engine::GameObject* functionUnavailablePopup,
                                   engine::GameObject* notConnectedPopup) {
    functionUnavailablePopup_ = engine::WeakRef(functionUnavailablePopup);
    notConnectedPopup_ = engine::WeakRef(notConnectedPopup);
}

void MainMenuController::SetAnimateMenuController(AnimateMenuController* animateMenuController) {
    animateMenuController_ = engine::WeakRef(animateMenuController);
}

void MainMenuController::SetVersion(engine::Text* version) {
    version_ = engine::WeakRef(version);
}

// -------------------------------------------------------------------------------- Lifecycle

void MainMenuController::Awake() {
    // The scene's objects wake in order, so the menu may not be awake yet.
    ScrollSnap* snap = engine().FindObjectOfType<ScrollSnap>(true);
    scrollSnap_ = engine::WeakRef(snap);
    if (!snap) {
        engine::Debug::LogWarning("The main menu found no scroll-snap menu in its scene.");
        return;
    }
    if (const GameManager* game = GameManager::Instance())
        snap->startingScreen = game->LastSelectedMainMenuPanel;
}

void MainMenuController::OnEnable() {
    if (ScrollSnap* snap = scrollSnap_.get())
        panelChanged_ = snap->onPanelChanged.Subscribe([this](int) { PanelChanged(); });
}

void MainMenuController::OnDisable() {
    if (ScrollSnap* snap = scrollSnap_.get()) snap->onPanelChanged.Unsubscribe(panelChanged_);
    panelChanged_ = 0;
}

void MainMenuController::Start() {
    StartRoutine(kStartRoutine, StartMenu());
}

engine::Routine MainMenuController::StartMenu() {
    numTimesHiddenButtonClicked = 0;
    lastTimeHiddenButtonClicked = engine().time().realtimeSinceStartup;
    StartRoutine(kPollRoutine, PollDockStatus());
    if (engine::Text* label = version_.get())
        label->text = "v" + std::string(Constants::APP_VERSION);
    AudioManager* audio = AudioManager::Instance();
    if (audio && !audio->IsClipPlaying(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3ALT))
        audio->Loop(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3ALT);
    if (BLEManager* link = BLEManager::Instance()) {
        link->SetIRStateReporting(1);
        link->SetRCDrivingSpeedAndDirection(0, 0);
    }

    co_await engine::Seconds{kAnimateInDelay};
    if (AnimateMenuController* animate = animateMenuController_.get()) {
        animate->rectTransform().localScale = {kStartScale, kStartScale, kStartScale};
        animate->AnimateIn(kAnimateInTime);
    }

    co_await engine::Seconds{kHelloDelay};
    GameManager* game = GameManager::Instance();
    audio = AudioManager::Instance();
    if (game && audio) audio->Play(CHANNEL::VO, game->MainMenuBXHelloVO());
}

engine::Routine MainMenuController::PollDockStatus() {
    for (;;) {
        co_await engine::Seconds{Constants::SEC_BETWEEN_POLLING_DOCK_STATUS};
        if (BLEManager* link = BLEManager::Instance()) link->RequestButtonState();
    }
}

void MainMenuController::Update(float) {
    const BLEManager* link = BLEManager::Instance();
    const bool connected = link && link->IsConnectedToToy();
    engine::SetActive(bleConnected_, connected);
    engine::SetActive(bleNotConnected_, !connected);
    if (engine().time().realtimeSinceStartup - lastTimeHiddenButtonClicked >
        MAX_SEC_BETWEEN_HIDDEN_BUTTON_CLICKS)
        numTimesHiddenButtonClicked = 0;
}

void MainMenuController::OnDestroy() {
    StopRoutine(kPollRoutine);
}

// --------------------------------------------------------------------------------- Handlers

void MainMenuController::OnButtonClicked(const engine::GameObject& pressed) {
    const engine::Image* image = pressed.GetComponent<engine::Image>();
    const std::string_view sprite = image ? SpriteName(image->sprite) : std::string_view();
    if (const Mode* mode = FindMode(sprite))
        EnterMode(*mode);
    else if (sprite == LEARN_ABOUT_TOY_SPRITE)
        LearnAboutToy();
    else if (IsOffSprite(sprite))
        ExplainUnavailablePanel();
}

void MainMenuController::EnterMode(const Mode& mode) {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ModeEnter);
    if (AudioManager* audio = AudioManager::Instance(); audio && mode.stopsMusic)
        audio->Stop(CHANNEL::MUSIC, kMusicFadeOut);
    if (GameManager* game = GameManager::Instance()) {
        game->LastSelectedMainMenuPanel = mode.panel;
        StartRoutine(kLoadRoutine, game->LoadSceneAfterDelay(std::string(mode.scene), kLeaveDelay));
    }
    if (AnimateMenuController* animate = animateMenuController_.get())
        animate->AnimateOut(kAnimateOutTime);
    ReportScreen(mode.screen);
}

void MainMenuController::LearnAboutToy() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (GameManager* game = GameManager::Instance())
        game->LastSelectedMainMenuPanel = kLearnAboutToyPanel;
    // The pairing scene's parental gate, which outlives every scene, opens the product page
    // once it has been passed.
    if (PairingSceneController* pairing = PairingSceneController::Instance()) {
        pairing->SetURLToOpen(
            engine().settings().GetString(Constants::LEARN_ABOUT_TOY_WEBSITE_SETTING));
        if (engine::GameObject* gate = pairing->parentalGatePopup.get())
            gate->SetActive(true);
        else
            engine::Debug::LogWarning("The main menu found no parental gate to show.");
    }
    ReportScreen("LearnAbout_Screen");
}

void MainMenuController::ExplainUnavailablePanel() {
    PlayClip(CHANNEL::SFX_LOOP, AUDIO::SFX_Error);
    const BLEManager* link = BLEManager::Instance();
    const bool dockedToy = link && link->IsConnectedToToy() && link->IsDocked();
    if (engine::GameObject* popup =
            (dockedToy ? functionUnavailablePopup_ : notConnectedPopup_).get())
        popup->SetActive(true);
}

void MainMenuController::ClosePopup(const engine::GameObject& pressed) {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (engine::GameObject* popup = pressed.parent()) popup->SetActive(false);
}

void MainMenuController::PanelChanged() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
}

void MainMenuController::OnHiddenButtonClicked() {
    lastTimeHiddenButtonClicked = engine().time().realtimeSinceStartup;
    ++numTimesHiddenButtonClicked;
    // The test menu is a direct load, without the loading scene.
    if (numTimesHiddenButtonClicked == NUM_CLICKS_TO_OPEN_HIDDEN_MENU)
        engine().LoadScene(SceneNames::MainMenuTestAppScene);
}

void MainMenuController::OnConnectionIconClicked() {
    const BLEManager* link = BLEManager::Instance();
    if (link && link->IsConnectedToToy()) return;
    if (PairingSceneController* pairing = PairingSceneController::Instance())
        pairing->StartPairingProcessFromButtonClick();
}

void MainMenuController::OnTutorialButtonClicked() {
    engine::Debug::Log("OnTutorialButtonClicked");
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ModeEnter);
    if (AudioManager* audio = AudioManager::Instance()) audio->Stop(CHANNEL::MUSIC, kMusicFadeOut);
    if (GameManager* game = GameManager::Instance())
        StartRoutine(kLoadRoutine, game->LoadSceneAfterDelay(
                                       std::string(SceneNames::IntroVideoScene), kLeaveDelay));
    if (AnimateMenuController* animate = animateMenuController_.get())
        animate->AnimateOut(kAnimateOutTime);
}

}  // namespace kelvan
