#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/AnimateMenuController.h"
#include "menus/MainMenuController.h"
#include "menus/MenuPanelController.h"
#include "ui/ScrollSnap.h"

namespace menutest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60;
constexpr int kUntouchedPanel = 2;

const char* const kToyPanels[] = {"MainMenu_BuddyControlBTN", "MainMenu_UnderTheHoodBTN",
                                  "MainMenu_PlayBTN"};

// The main menu open and settled: zoomed in and the hello played.
struct OpenMenu : MenuFixture {
    void Open() {
        EnterMenu();
        engine.StepSeconds(1.5);
        game->LastSelectedMainMenuPanel = kUntouchedPanel;
        audio->ClearCalls();
        analytics->Clear();
        scenes.clear();
    }
    kelvan::MainMenuController& Controller() {
        auto* controller = engine.FindObjectOfType<kelvan::MainMenuController>();
        if (!controller) throw std::logic_error("no main menu controller");
        return *controller;
    }
    kelvan::AnimateMenuController& Zoom() {
        auto* zoom = engine.FindObjectOfType<kelvan::AnimateMenuController>();
        if (!zoom) throw std::logic_error("no menu zoom");
        return *zoom;
    }
    std::string SpriteOf(const std::string& object) const {
        const engine::GameObject* found = engine.Find(object);
        const auto* image = found ? found->GetComponent<engine::Image>() : nullptr;
        return image ? image->sprite : "(none)";
    }
    // When the loading scene came up, if it did.
    std::optional<double> LoadingSceneAt() const {
        for (const auto& [time, name] : scenes)
            if (name == kelvan::SceneNames::LoadingScene) return time;
        return std::nullopt;
    }
};

// ---------------------------------------------------------------- Buttons that leave the menu

struct LeaveCase {
    const char* button;
    const char* scene;
    // The panel stored for the menu's next opening; kUntouchedPanel when none is.
    int panel;
    bool stopsMusic;
    // The screen reported as selected; empty for none.
    const char* screen;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.button;
}

class MainMenuLeave : public OpenMenu, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MainMenuLeave, PlaysTheModeSoundStoresThePanelAndLoadsTheSceneAQuarterSecondLater) {
    const LeaveCase& c = GetParam();
    ConnectToy();
    Open();
    ASSERT_TRUE(ui.Click(c.button));
    const double pressedAt = Now();

    EXPECT_THAT(AudioSince(0), ElementsAre("play SFX SFX_ModeEnter"));
    EXPECT_EQ(game->LastSelectedMainMenuPanel, c.panel);
    EXPECT_EQ(game->GetNextSceneToLoad(), c.scene);
    EXPECT_EQ(game->GetPreviousScene(), kelvan::SceneNames::MainMenuScene);
    if (*c.screen)
        EXPECT_THAT(SelectedScreens(), ElementsAre(c.screen));
    else
        EXPECT_THAT(SelectedScreens(), IsEmpty());

    // The menu zooms out over 0.3 s, fading linearly.
    engine.StepSeconds(0.15);
    EXPECT_NEAR(Zoom().menu()->alpha, 0.5f, 0.06f);
    EXPECT_LT(Zoom().rectTransform().localScale.x, 0.6f);
    EXPECT_EQ(ActiveScene(), kelvan::SceneNames::MainMenuScene) << "not before 0.25 s";

    engine.StepSeconds(0.6);
    ASSERT_TRUE(LoadingSceneAt().has_value());
    EXPECT_NEAR(*LoadingSceneAt(), pressedAt + 0.25, kFrame + 1e-6);
    const double stoppedAt = AudioTime("stop MUSIC", pressedAt);
    if (c.stopsMusic)
        EXPECT_NEAR(stoppedAt, pressedAt + 0.25, kFrame + 1e-6) << "a 0.25 s fade";
    else
        EXPECT_LT(stoppedAt, 0.0) << "the music keeps playing";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, MainMenuLeave,
    ::testing::Values(
        LeaveCase{"MainMenu_BuddyControlBTN", "BuddyControlScene", 0, true, "Control_Screen"},
        LeaveCase{"MainMenu_SettingsBTN", "SettingsScene", 1, false, "Settings_Screen"},
        LeaveCase{"MainMenu_UnderTheHoodBTN", "UnderTheHoodScene", 3, false, "HangOut_Screen"},
        LeaveCase{"MainMenu_PlayBTN", "PlayMenuScene", 4, true, ""},
        LeaveCase{"OnTutorialButtonClicked", "IntroVideoScene", kUntouchedPanel, true, ""}),
    [](const auto& info) { return std::string(info.param.button); });

using MainMenuPanels = OpenMenu;

TEST_F(MainMenuPanels, TheTutorialButtonLogsItsPress) {
    Open();
    ASSERT_TRUE(ui.Click("OnTutorialButtonClicked"));
    EXPECT_TRUE(Logged("OnTutorialButtonClicked"));
}

TEST_F(MainMenuPanels, ReturningAfterThePlayPanelOpensOnThePlayPanel) {
    ConnectToy();
    Open();
    ASSERT_TRUE(ui.Click("MainMenu_PlayBTN"));
    engine.StepSeconds(0.5);
    ASSERT_EQ(ActiveScene(), kelvan::SceneNames::LoadingScene);
    EnterMenu();
    engine.StepFrames(1);
    auto* snap = engine.FindObjectOfType<kelvan::ScrollSnap>();
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->CurrentPage(), 4);
}

TEST_F(MainMenuPanels, LearnAboutTheToyShowsThePairingParentalGateForTheProductPage) {
    Open();
    ASSERT_TRUE(ui.Click("MainMenu_LearnAboutToyBTN")) << "works without a toy";
    engine.StepSeconds(1);
    EXPECT_TRUE(parentalGate->activeSelf());
    EXPECT_EQ(pairing->GetURLToOpen(), kProductPage);
    EXPECT_EQ(game->LastSelectedMainMenuPanel, 2);
    EXPECT_THAT(AudioSince(0), ElementsAre("play SFX SFX_ButtonPress"));
    EXPECT_THAT(SelectedScreens(), ElementsAre("LearnAbout_Screen"));
    EXPECT_FALSE(LoadingSceneAt().has_value()) << "the page opens only through the gate";
    EXPECT_FALSE(Zoom().isAnimating());
}

TEST_F(MainMenuPanels, WithoutAParentalGateLearnAboutTheToyWarnsAndShowsNothing) {
    Open();
    pairing->parentalGatePopup.reset();
    ASSERT_TRUE(ui.Click("MainMenu_LearnAboutToyBTN"));
    EXPECT_TRUE(Logged("The main menu found no parental gate to show."));
    EXPECT_FALSE(parentalGate->activeSelf());
    EXPECT_THAT(SelectedScreens(), ElementsAre("LearnAbout_Screen"));
}

// ---------------------------------------------------------------------------- Off panels

struct OffCase {
    const char* what;
    bool connect;
    bool dock;
    const char* button;
    const char* popup;
};

void PrintTo(const OffCase& c, std::ostream* os) {
    *os << c.what << " " << c.button;
}

class MainMenuOffPanel : public OpenMenu, public ::testing::WithParamInterface<OffCase> {};

TEST_P(MainMenuOffPanel, ExplainsItselfWithAnErrorSoundAndAPopup) {
    const OffCase& c = GetParam();
    if (c.connect) ConnectToy();
    Open();
    if (c.dock) SetDocked(true);
    engine.StepFrames(1);
    ASSERT_EQ(SpriteOf(c.button), std::string(c.button) + "_Off");
    ASSERT_TRUE(ui.Click(c.button));
    engine.StepSeconds(0.5);

    EXPECT_THAT(AudioSince(0), ElementsAre("play SFX_LOOP SFX_Error"));
    EXPECT_TRUE(ui.IsActive(c.popup));
    const char* other = std::string(c.popup) == "notConnectedPopup" ? "functionUnavailablePopup"
                                                                    : "notConnectedPopup";
    EXPECT_FALSE(ui.IsActive(other));
    EXPECT_EQ(game->LastSelectedMainMenuPanel, kUntouchedPanel);
    EXPECT_FALSE(LoadingSceneAt().has_value());
    EXPECT_THAT(SelectedScreens(), IsEmpty());
    EXPECT_FALSE(ui.Click("MainMenu_SettingsBTN")) << "the popup covers the menu";

    ASSERT_TRUE(ui.Click(std::string(c.popup) + "/ClosePopup"));
    EXPECT_FALSE(ui.IsActive(c.popup));
    EXPECT_THAT(AudioSince(1), ElementsAre("play SFX SFX_ButtonPress"));
    EXPECT_TRUE(ui.Click("MainMenu_SettingsBTN")) << "the menu takes presses again";
}

INSTANTIATE_TEST_SUITE_P(
    NoToyOrDocked, MainMenuOffPanel,
    ::testing::Values(
        OffCase{"NoToy", false, false, "MainMenu_BuddyControlBTN", "notConnectedPopup"},
        OffCase{"NoToy", false, false, "MainMenu_UnderTheHoodBTN", "notConnectedPopup"},
        OffCase{"NoToy", false, false, "MainMenu_PlayBTN", "notConnectedPopup"},
        OffCase{"Docked", true, true, "MainMenu_BuddyControlBTN", "functionUnavailablePopup"},
        OffCase{"Docked", true, true, "MainMenu_PlayBTN", "functionUnavailablePopup"}),
    [](const auto& info) {
        return std::string(info.param.what) + "_" + std::string(info.param.button);
    });

TEST_F(MainMenuPanels, AnUnknownPictureDoesNothing) {
    Open();
    engine.Find("MainMenu_SettingsBTN")->GetComponent<engine::Image>()->sprite = "Something_Else";
    ASSERT_TRUE(ui.Click("MainMenu_SettingsBTN"));
    engine.StepSeconds(0.5);
    EXPECT_THAT(AudioSince(0), IsEmpty());
    EXPECT_FALSE(LoadingSceneAt().has_value());
    EXPECT_EQ(game->LastSelectedMainMenuPanel, kUntouchedPanel);
}

// ------------------------------------------------------------------------ Panels on and off

struct PanelLook {
    std::string sprite;
    std::string background;
    engine::Color label;
    engine::Color labelPlate;
};

TEST_F(MainMenuPanels, ToyPanelsFollowTheConnectionAndOnlyDriveAndPlayTheDock) {
    Open();
    const auto look = [this](const std::string& button) {
        const engine::GameObject* panel = engine.Find(button)->parent();
        return PanelLook{SpriteOf(button),
                         panel->Find("Background")->GetComponent<engine::Image>()->sprite,
                         panel->Find("Label")->GetComponent<engine::Text>()->color,
                         panel->Find("LabelPlate")->GetComponent<engine::Image>()->color};
    };
    const auto expectOn = [&](const std::string& button, bool on, const char* when) {
        const PanelLook seen = look(button);
        const engine::Color tint = on ? kelvan::MenuPanelController::ON_COLOR
                                      : kelvan::MenuPanelController::TEXT_OFF_COLOR;
        EXPECT_EQ(seen.sprite, on ? button : button + "_Off") << button << " " << when;
        EXPECT_EQ(seen.background.ends_with("_Off"), !on) << button << " " << when;
        EXPECT_EQ(seen.label, tint) << button << " " << when;
        EXPECT_EQ(seen.labelPlate, tint) << button << " " << when;
    };

    for (const char* button : kToyPanels)
        expectOn(button, false, "without a toy");
    EXPECT_EQ(SpriteOf("MainMenu_SettingsBTN"), "MainMenu_SettingsBTN");
    EXPECT_EQ(SpriteOf("MainMenu_LearnAboutToyBTN"), "MainMenu_LearnAboutToyBTN");

    ConnectToy();
    engine.StepFrames(1);
    for (const char* button : kToyPanels)
        expectOn(button, true, "one frame after connecting");

    SetDocked(true);
    engine.StepFrames(1);
    expectOn("MainMenu_BuddyControlBTN", false, "docked");
    expectOn("MainMenu_UnderTheHoodBTN", true, "docked");
    expectOn("MainMenu_PlayBTN", false, "docked");

    SetDocked(false);
    engine.StepFrames(1);
    for (const char* button : kToyPanels)
        expectOn(button, true, "undocked");
}

TEST_F(MainMenuPanels, APanelChangePlaysTheButtonSoundAndStoresNothing) {
    Open();
    auto* snap = engine.FindObjectOfType<kelvan::ScrollSnap>();
    ASSERT_EQ(snap->CurrentPage(), 0);
    ASSERT_TRUE(ui.Drag("ScrollSnap", {-400, 0}));
    engine.StepSeconds(0.5);
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_THAT(AudioSince(0), ElementsAre("play SFX SFX_ButtonPress"));
    EXPECT_EQ(game->LastSelectedMainMenuPanel, kUntouchedPanel);
    EXPECT_FALSE(LoadingSceneAt().has_value()) << "a swipe presses no panel";
}

}  // namespace
}  // namespace menutest
