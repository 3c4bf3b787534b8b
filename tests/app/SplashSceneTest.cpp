#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/SplashScene.h"
#include "app/SplashSceneController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/app/StartingFlowTestApp.h"

namespace {

using backends::ScriptedPermissions;
using kelvan::SplashSceneController;
using kelvan::SplashState;
using testapp::StartingFlowTestApp;

constexpr const char* kLocation = "android.permission.ACCESS_COARSE_LOCATION";
constexpr std::uint64_t kSurfaceFrames = 60;  // two seconds at 30 frames a second

// A phone whose settings page refuses to open.
class SettingsPageThatFails : public ScriptedPermissions {
  public:
    using ScriptedPermissions::ScriptedPermissions;
    bool OpenAppSettings() override { return false; }
};

// The splash scene in a test app, with a pairing scene to lay over it.
struct Splash {
    explicit Splash(ScriptedPermissions::Answer answer = ScriptedPermissions::Answer::Grant,
                    double dialogSeconds = 1.0, double prepareSeconds = 0.0) {
        app.engine.RegisterScene("SplashScene", kelvan::BuildSplashScene);
        app.RegisterPlaceholder("PairingScene");
        app.videos->SetVideo("Video/SurfaceVideo", {kSurfaceFrames, 30.0, prepareSeconds});
        app.permissions->answer = answer;
        app.permissions->dialogSeconds = dialogSeconds;
    }

    // Loads the scene; returns the time at which its controller starts.
    double Open() {
        app.Load("SplashScene");
        controller = app.engine.FindObjectOfType<SplashSceneController>();
        return app.Now() + app.engine.FixedStep();
    }

    // Opens the scene and answers the surface popup and the app's own location popup.
    bool OpenAndAskForThePermission() {
        Open();
        return app.Press("understandButton") &&
               app.Press("OnLocationPermissionPopupOKButtonClicked");
    }

    bool PairingLaidOverSplash() const {
        return app.engine.GetSceneByName("PairingScene") &&
               app.engine.GetSceneByName("SplashScene") && app.ActiveScene() == "SplashScene";
    }

    StartingFlowTestApp app;
    SplashSceneController* controller = nullptr;
};

TEST(SplashScene, LoopsTheThemeAndShowsTheSurfacePopupOnceItsVideoIsReady) {
    struct Case {
        double prepareSeconds;
        double shownAfter;  // 2 s, then the video is looked at 0.1 s in and every 0.5 s
    };
    for (const Case& c : {Case{0.0, 2.1}, Case{0.3, 2.6}, Case{0.7, 3.1}}) {
        Splash splash(ScriptedPermissions::Answer::Grant, 1.0, c.prepareSeconds);
        auto& app = splash.app;
        const double start = splash.Open();

        app.engine.StepSeconds(1.9);
        EXPECT_FALSE(app.EverShown("surfacePopup")) << c.prepareSeconds;
        ASSERT_TRUE(app.StepUntil([&] { return app.EverShown("surfacePopup"); }, 10));
        EXPECT_NEAR(app.Now() - start, c.shownAfter, 1.5 * app.engine.FixedStep())
            << c.prepareSeconds;
        const auto theme = app.Calls("MUSIC", "Kelvane30secLoop_V3ALT");
        ASSERT_EQ(theme.size(), 1u);
        EXPECT_EQ(theme[0].action, backends::AudioAction::Loop);
        EXPECT_NEAR(theme[0].time, start, 1e-9);
    }
}

TEST(SplashScene, AcknowledgeIsUsableOnlyOnceTheVideoHasReachedItsLastFrame) {
    Splash splash;
    auto& app = splash.app;
    splash.Open();
    ASSERT_TRUE(app.StepUntil([&] { return app.EverShown("surfacePopup"); }, 5));
    EXPECT_FALSE(app.ui.Click("understandButton")) << "not before the video has played";
    const platform::VideoPlayer& video = *splash.controller->videoPlayer();
    EXPECT_NE(splash.controller->videoTexture(), 0u);
    EXPECT_EQ(splash.controller->videoTexture(), video.Texture());
    const auto* display = app.engine.Find("videoNoMusicRawImage");
    ASSERT_TRUE(display);
    EXPECT_EQ(display->GetComponent<engine::Image>()->texture, video.Texture());

    bool reachedLastFrame = false;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        app.engine.StepFrames(1);
        reachedLastFrame = reachedLastFrame ||
                           video.CurrentFrame() >= static_cast<std::int64_t>(kSurfaceFrames) - 1;
        ASSERT_EQ(app.Usable("understandButton"), reachedLastFrame) << "frame " << frame;
    }
    ASSERT_TRUE(reachedLastFrame);

    // It plays over and over while the popup is up.
    EXPECT_TRUE(app.StepUntil([&] { return video.CurrentFrame() < 10; }, 3));
    EXPECT_TRUE(video.IsPlaying());
    EXPECT_TRUE(app.Usable("understandButton"));
}

// How the acknowledge button looked in one frame.
struct ButtonLook {
    bool usable;
    bool dimmed;           // its picture in the button's disabled colour, its label faded
    std::string timeLeft;  // the seconds shown beside it; empty when none are
    friend bool operator==(const ButtonLook&, const ButtonLook&) = default;
};

void PrintTo(const ButtonLook& look, std::ostream* out) {
    *out << (look.usable ? "usable" : "waiting") << (look.dimmed ? " dimmed" : " plain") << " \""
         << look.timeLeft << "\"";
}

ButtonLook LookOf(StartingFlowTestApp& app) {
    const engine::GameObject* object = app.engine.Find("understandButton");
    const auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) return {false, false, "no button"};
    const auto* image = object->GetComponent<engine::Image>();
    const auto* label = object->GetComponentInChildren<engine::Text>();
    const engine::Color grey = button->disabledColor;
    const bool dimmed = image && image->color.r == grey.r && image->color.a == grey.a && label &&
                        label->color.a == grey.a;
    const bool plain = image && image->color.r == 1.0f && image->color.a == 1.0f && label &&
                       label->color.a == 1.0f;
    const engine::GameObject* timeLeft = app.engine.Find("understandTimeLeft");
    const auto* text = timeLeft ? timeLeft->GetComponent<engine::Text>() : nullptr;
    return {app.Usable("understandButton"), dimmed && !plain, text ? text->text : ""};
}

// Each distinct look of the button, in order, from now until it has been usable for a frame.
std::vector<ButtonLook> LooksUntilUsable(StartingFlowTestApp& app, double maxSeconds) {
    std::vector<ButtonLook> looks;
    const int frames = static_cast<int>(maxSeconds / app.engine.FixedStep());
    for (int i = 0; i < frames; ++i) {
        const ButtonLook look = LookOf(app);
        if (looks.empty() || !(looks.back() == look)) looks.push_back(look);
        if (look.usable) break;
        app.engine.StepFrames(1);
    }
    return looks;
}

TEST(SplashScene, TheWaitingAcknowledgeButtonLooksDisabledAndCountsDownTheSecondsLeft) {
    Splash splash;
    auto& app = splash.app;
    splash.Open();
    ASSERT_TRUE(app.StepUntil([&] { return app.EverShown("surfacePopup"); }, 5));
    // The video runs 2 s.
    EXPECT_EQ(LooksUntilUsable(app, 5), (std::vector<ButtonLook>{
                                            {false, true, "2"},
                                            {false, true, "1"},
                                            {true, false, ""},
                                        }));
    EXPECT_FALSE(app.engine.Find("understandTimeLeft")) << "no seconds once it is usable";
}

TEST(SplashScene, AVideoThatCannotPlayLetsTheWarningBeAcknowledgedOnceItsLengthHasPassed) {
    struct Case {
        const char* what;
        std::uint64_t frames;
        double prepareSeconds;
        double shownAfter;   // from the scene's start
        double usableAfter;  // from the popup shown
        std::vector<ButtonLook> looks;
    };
    const ButtonLook usable{true, false, ""};
    for (const Case& c : {
             // 2 s, then 0.1 s and four looks every 0.5 s for the video; then its 3 s.
             Case{"never ready",
                  kSurfaceFrames,
                  1e9,
                  4.1,
                  3.0,
                  {{false, true, "3"}, {false, true, "2"}, {false, true, "1"}, usable}},
             Case{"no frames", 0, 0.0, 2.1, 0.0, {usable}},
         }) {
        Splash splash;
        auto& app = splash.app;
        app.videos->SetVideo("Video/SurfaceVideo", {c.frames, 30.0, c.prepareSeconds});
        app.permissions->GrantNow(kLocation);
        const double start = splash.Open();
        ASSERT_TRUE(app.StepUntil([&] { return app.EverShown("surfacePopup"); }, 10)) << c.what;
        const double shown = app.Now();
        EXPECT_NEAR(shown - start, c.shownAfter, 1.5 * app.engine.FixedStep()) << c.what;
        EXPECT_EQ(LooksUntilUsable(app, 10), c.looks) << c.what;
        EXPECT_NEAR(app.Now() - shown, c.usableAfter, 1.5 * app.engine.FixedStep()) << c.what;
        ASSERT_TRUE(app.ui.Click("understandButton")) << c.what;
        app.engine.StepFrames(2);
        EXPECT_TRUE(splash.PairingLaidOverSplash()) << c.what;
    }
}

TEST(SplashScene, WithoutAVideoPlayerTheWarningCanBeAcknowledgedAtOnce) {
    Splash splash;
    auto& app = splash.app;
    app.engine.platform().Remove<platform::VideoPlayerFactory>();
    app.permissions->GrantNow(kLocation);
    const double start = splash.Open();
    ASSERT_TRUE(app.StepUntil([&] { return app.EverShown("surfacePopup"); }, 5));
    EXPECT_NEAR(app.Now() - start, 2.0, 1.5 * app.engine.FixedStep());
    EXPECT_TRUE(app.Usable("understandButton"));
    ASSERT_TRUE(app.ui.Click("understandButton"));
    app.engine.StepFrames(2);
    EXPECT_TRUE(splash.PairingLaidOverSplash());
}

TEST(SplashScene, FirstPathGoesThroughTheSystemDialogToPairing) {
    Splash splash(ScriptedPermissions::Answer::Grant, 1.0);
    auto& app = splash.app;
    splash.Open();
    ASSERT_TRUE(app.Press("understandButton"));
    EXPECT_FALSE(app.engine.Find("surfacePopup"));
    EXPECT_EQ(app.Calls("SFX", "SFX_ButtonPress").size(), 1u);

    std::vector<SplashState> states = {splash.controller->splashState};
    auto note = [&] {
        if (states.back() != splash.controller->splashState)
            states.push_back(splash.controller->splashState);
        return false;
    };
    ASSERT_TRUE(app.StepUntil(
        [&] { return note() || app.Usable("OnLocationPermissionPopupOKButtonClicked"); }));
    ASSERT_TRUE(app.ui.Click("OnLocationPermissionPopupOKButtonClicked"));
    EXPECT_FALSE(app.engine.Find("locationPermissionPopup"));
    app.StepUntil(note, 4);

    EXPECT_EQ(states, (std::vector<SplashState>{
                          SplashState::SS_KELVANE_LOCATION_POPUP,
                          SplashState::SS_NATIVE_LOCATION_POPUP,
                          SplashState::SS_CHECK_LOCATION_PERMISSION,
                          SplashState::SS_EXIT_TO_PAIRING,
                      }));
    EXPECT_EQ(app.permissions->requests(), 1);
    EXPECT_EQ(app.TimesShown("locationPermissionPopup"), 1);
    EXPECT_FALSE(app.EverShown("linkToSettingsPopup"));
    EXPECT_TRUE(splash.PairingLaidOverSplash());
    EXPECT_EQ(app.Calls("SFX", "SFX_ButtonPress").size(), 2u);

    EXPECT_TRUE(
        app.Logged("OnApplicationFocus splashState = SS_NATIVE_LOCATION_POPUP, hasFocus = False"));
    EXPECT_FALSE(app.LoggedAfter("******** focus lost at ").empty());
    const std::string away = app.LoggedAfter("************** secFocusLost = ");
    ASSERT_FALSE(away.empty());
    EXPECT_NEAR(std::stof(away), 1.0, 2.5 * app.engine.FixedStep());
}

TEST(SplashScene, AGrantedPermissionShowsNoLocationPopupAtAll) {
    Splash splash;
    auto& app = splash.app;
    app.permissions->GrantNow(kLocation);
    splash.Open();
    ASSERT_TRUE(app.Press("understandButton"));
    EXPECT_EQ(splash.controller->splashState, SplashState::SS_EXIT_TO_PAIRING);
    app.engine.StepSeconds(3);

    EXPECT_FALSE(app.EverShown("locationPermissionPopup"));
    EXPECT_FALSE(app.EverShown("linkToSettingsPopup"));
    EXPECT_EQ(app.permissions->requests(), 0);
    EXPECT_TRUE(splash.PairingLaidOverSplash());
}

TEST(SplashScene, AnAnswerWithoutADialogLeadsToTheSettingsLink) {
    struct Case {
        const char* what;
        ScriptedPermissions::Answer answer;
        double dialogSeconds;
        bool settingsLink;  // else the app explains itself again
    };
    for (const Case& c : {
             Case{"refused for good, no dialog", ScriptedPermissions::Answer::DenyForever, 1.0,
                  true},
             Case{"answered within 0.2 s", ScriptedPermissions::Answer::Deny, 0.2, true},
             Case{"refused in a dialog", ScriptedPermissions::Answer::Deny, 1.0, false},
         }) {
        Splash splash(c.answer, c.dialogSeconds);
        auto& app = splash.app;
        ASSERT_TRUE(splash.OpenAndAskForThePermission()) << c.what;
        app.engine.StepSeconds(3);

        EXPECT_EQ(app.EverShown("linkToSettingsPopup"), c.settingsLink) << c.what;
        EXPECT_EQ(app.TimesShown("locationPermissionPopup"), c.settingsLink ? 1 : 2) << c.what;
        EXPECT_FALSE(app.engine.GetSceneByName("PairingScene")) << c.what;
    }
}

TEST(SplashScene, NoFocusChangeWithinHalfASecondMeansNoDialogWasShown) {
    Splash splash(ScriptedPermissions::Answer::DenyForever);
    auto& app = splash.app;
    ASSERT_TRUE(splash.OpenAndAskForThePermission());
    const double asked = app.Now();
    ASSERT_TRUE(app.StepUntil([&] { return app.EverShown("linkToSettingsPopup"); }, 3));
    EXPECT_NEAR(app.Now() - asked, 0.5 + 0.5, 2.5 * app.engine.FixedStep());
    EXPECT_TRUE(app.LoggedInOrder({
        "************* native popup, requesting coarse location",
        "************* waiting to show link settings or native popup",
        "************* should show link settings or return to show our popup",
        "************* should show link settings",
    }));
    EXPECT_FALSE(app.engine.Find("locationPermissionPopup"));
    EXPECT_FALSE(app.engine.Find("surfacePopup"));
}

TEST(SplashScene, TheSettingsLinkLeadsOnOnlyOnceThePermissionIsGrantedThere) {
    for (const bool grantedInSettings : {true, false}) {
        Splash splash(ScriptedPermissions::Answer::DenyForever);
        auto& app = splash.app;
        ASSERT_TRUE(splash.OpenAndAskForThePermission());
        ASSERT_TRUE(app.Press("OnGoToSettingsButtonClicked"));

        EXPECT_FALSE(app.engine.Find("linkToSettingsPopup"));
        EXPECT_EQ(app.permissions->settingsOpened(), 1);
        EXPECT_TRUE(app.LoggedInOrder({
            "************** GoToSettings",
            "startActivity: action android.settings.APPLICATION_DETAILS_SETTINGS, data "
            "package:com.larkworks.kelvane, category android.intent.category.DEFAULT, flags "
            "0x10000000",
        }));

        // The settings page takes the focus; the user comes back after a while.
        app.engine.SetFocus(false);
        app.engine.StepSeconds(2);
        if (grantedInSettings) app.permissions->GrantNow(kLocation);
        app.engine.SetFocus(true);
        app.engine.StepSeconds(2);

        EXPECT_EQ(app.engine.GetSceneByName("PairingScene") != nullptr, grantedInSettings)
            << grantedInSettings;
        EXPECT_EQ(app.TimesShown("locationPermissionPopup"), grantedInSettings ? 1 : 2)
            << grantedInSettings;
    }
}

TEST(SplashScene, ASettingsPageThatFailsToOpenIsLoggedAndWaitsForTheFocus) {
    Splash splash;
    auto& app = splash.app;
    app.permissions =
        &static_cast<ScriptedPermissions&>(app.engine.platform().Provide<platform::Permissions>(
            std::make_unique<SettingsPageThatFails>(app.engine)));
    app.permissions->answer = ScriptedPermissions::Answer::DenyForever;
    ASSERT_TRUE(splash.OpenAndAskForThePermission());
    ASSERT_TRUE(app.Press("OnGoToSettingsButtonClicked"));
    const SplashState state = splash.controller->splashState;
    const int substate = splash.controller->splashSubstate;

    app.engine.StepSeconds(3);
    EXPECT_TRUE(app.Logged("SplashSceneController: the app's settings page did not open."));
    EXPECT_FALSE(app.engine.Find("linkToSettingsPopup"));
    EXPECT_EQ(app.TimesShown("linkToSettingsPopup"), 1);
    EXPECT_EQ(splash.controller->splashState, state);
    EXPECT_EQ(splash.controller->splashSubstate, substate);

    app.engine.SetFocus(false);
    app.engine.StepSeconds(1);
    app.engine.SetFocus(true);
    app.engine.StepSeconds(2);
    EXPECT_EQ(app.TimesShown("locationPermissionPopup"), 2) << "back through the app's popup";
}

}  // namespace
