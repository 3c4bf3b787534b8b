// Every control and every text link of every scene, pressed from a fresh load of its scene, and
// every control that press shows pressed in turn: none opens an address by itself. The ones
// meant to lead outside show a gate (the parental gate, or the core library's age check for the
// full privacy policy), and only passing it opens the page (the settings' gate walk and the
// console's core-services scenarios pass them).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/SceneNames.h"
#include "backends/desktop/FileSettingsStore.h"
#include "core/ageverification/UIAgeVerification.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "settings/gate/ParentalGateController.h"
#include "tests/support/TempFolder.h"

namespace e2e {
namespace {

namespace names = kelvan::SceneNames;

const std::vector<std::string_view> kScenes = {
    names::StartingScene,        names::IntroVideoScene,    names::SplashScene,
    names::PairingScene,         names::LoadingScene,       names::MainMenuScene,
    names::PlayMenuScene,        names::BuddyControlScene,  names::UnderTheHoodScene,
    names::SettingsScene,        names::PhotoboothScene,    names::FindTheBallScene,
    names::HotAndColdScene,      names::ImpressionsScene,   names::MainMenuTestAppScene,
    names::PIDConfigScene,       names::RemoteControlScene, names::SequenceMenuScene,
    names::SpecialCommandsScene, names::CodeBreakingScene,  names::GuessingGameScene,
    names::VideoCatalogueScene};

struct OutsideLinks : ::testing::Test {
    testsupport::TempFolder data;
    std::ostringstream trace;
    std::unique_ptr<kelvan::AppSession> app;
    std::set<std::string> reachedAGate;
    int pressed = 0;

    OutsideLinks() {
        // With the legal site named, the privacy screen's full-policy link has a page to open.
        backends::FileSettingsStore settings(data.Path() / "settings");
        settings.SetString("website.legalDocuments", "https://legal.example.com/");
        EXPECT_TRUE(settings.Save());
        kelvan::AppOptions options;
        options.headless = true;
        options.dataDir = data.Path().string();
        app = std::make_unique<kelvan::AppSession>(options, trace);
        app->engine().StepFrames(2);
    }
    engine::Engine& engine() { return app->engine(); }

    std::size_t Opened() const {
        const std::string text = trace.str();
        std::size_t count = 0;
        for (std::size_t at = text.find("\"browser\""); at != std::string::npos;
             at = text.find("\"browser\"", at + 1))
            ++count;
        return count;
    }

    std::vector<engine::Button*> ShownButtons() {
        std::vector<engine::Button*> shown;
        for (engine::Button* b : engine().FindObjectsOfType<engine::Button>())
            if (b->gameObject().activeInHierarchy() && b->IsInteractable()) shown.push_back(b);
        return shown;
    }
    std::vector<engine::Text*> ShownLinkTexts() {
        std::vector<engine::Text*> shown;
        for (engine::Text* t : engine().FindObjectsOfType<engine::Text>())
            if (t->gameObject().activeInHierarchy() && !engine::RichTextLinkIds(t->text).empty())
                shown.push_back(t);
        return shown;
    }
    bool AGateShows() {
        for (auto* gate : engine().FindObjectsOfType<kelvan::ParentalGateController>())
            if (gate->gameObject().activeInHierarchy()) return true;
        for (auto* check :
             engine().FindObjectsOfType<Corvax::Core::AgeVerification::UIAgeVerification>())
            if (check->gameObject().activeInHierarchy()) return true;
        return false;
    }

    // Lets the press play out: nothing may have been opened.
    void Settle(const std::string& what, bool gateBefore) {
        const std::size_t before = Opened();
        engine().StepSeconds(1.5);
        ++pressed;
        EXPECT_EQ(Opened(), before) << what << " opened an address without a gate";
        if (!gateBefore && AGateShows()) reachedAGate.insert(what);
    }
    void PressLink(engine::Text& label, std::size_t index) {
        const engine::Vector2 centre = label.gameObject().ScreenCenter();
        label.linkBoxes = {{static_cast<int>(index), {centre.x - 50, centre.y - 5, 100, 10}}};
        engine().input().PointerDown(centre, 0);
        engine().StepFrames(1);
        engine().input().PointerUp(centre, 0);
        engine().StepFrames(1);
    }
    // A fresh start of the scene, without a gate left showing by the press before (the core
    // library's canvases outlive scene loads).
    bool Load(std::string_view scene) {
        if (!engine().LoadScene(scene)) return false;
        engine().StepFrames(3);
        for (auto* gate : engine().FindObjectsOfType<kelvan::ParentalGateController>())
            gate->gameObject().SetActive(false);
        for (auto* check :
             engine().FindObjectsOfType<Corvax::Core::AgeVerification::UIAgeVerification>())
            check->gameObject().SetActive(false);
        engine().StepFrames(1);
        return true;
    }
};

TEST_F(OutsideLinks, NoControlOfAnySceneOpensAnAddressWithoutAGate) {
    ASSERT_EQ(Opened(), 0u);
    std::set<std::string> walked;
    for (const std::string_view scene : kScenes) {
        // A scene not registered yet (one still being written) has no controls to press.
        if (!Load(scene)) continue;
        walked.insert(std::string(scene));
        const std::size_t buttons = ShownButtons().size();
        for (std::size_t i = 0; i < buttons; ++i) {
            ASSERT_TRUE(Load(scene));
            std::vector<engine::Button*> first = ShownButtons();
            if (i >= first.size()) break;
            const std::string path = std::string(scene) + ": " + first[i]->gameObject().Path();
            const std::set<engine::Button*> before(first.begin(), first.end());
            const bool gateBefore = AGateShows();
            first[i]->onClick.Raise();
            Settle(path, gateBefore);
            // What that press showed, one level down, each from the same start.
            std::vector<std::string> shownPaths;
            for (engine::Button* b : ShownButtons())
                if (!before.contains(b)) shownPaths.push_back(b->gameObject().Path());
            for (const std::string& second : shownPaths) {
                ASSERT_TRUE(Load(scene));
                std::vector<engine::Button*> again = ShownButtons();
                if (i >= again.size()) break;
                again[i]->onClick.Raise();
                engine().StepSeconds(1.5);
                for (engine::Button* b : ShownButtons())
                    if (b->gameObject().Path() == second) {
                        const bool gateBefore = AGateShows();
                        b->onClick.Raise();
                        Settle(path + " > " + second, gateBefore);
                        break;
                    }
            }
        }
        const std::size_t texts = ShownLinkTexts().size();
        for (std::size_t t = 0; t < texts; ++t) {
            ASSERT_TRUE(Load(scene));
            std::vector<engine::Text*> shown = ShownLinkTexts();
            if (t >= shown.size()) break;
            const std::size_t links = engine::RichTextLinkIds(shown[t]->text).size();
            for (std::size_t l = 0; l < links; ++l) {
                engine::Text& label = *ShownLinkTexts().at(t);
                const std::string what = std::string(scene) + ": " + label.gameObject().name() +
                                         " link " + engine::LinkId(label, static_cast<int>(l));
                const bool gateBefore = AGateShows();
                PressLink(label, l);
                Settle(what, gateBefore);
            }
        }
    }
    std::string gates;
    for (const std::string& way : reachedAGate)
        gates += "\n  " + way;
    std::printf("%d presses in %zu scenes; these showed a gate:%s\n", pressed, walked.size(),
                gates.c_str());
    EXPECT_GE(walked.size(), kScenes.size() - 2);
    // The ways outside named by the other tests, met here too.
    for (const char* way :
         {"MainMenuTestAppScene: MainMenuTestAppCanvas/toolRow/OnCoreServicesButtonClicked > "
          "Canvas_Privacy/Privacy/FullPolicyButton",
          "MainMenuScene: MainMenuCanvas/animateMenuController/menu/ScrollSnap/Content/"
          "LearnAboutToyPanel/MainMenu_LearnAboutToyBTN"})
        EXPECT_TRUE(reachedAGate.contains(way)) << way << " did not show a gate";
}

}  // namespace
}  // namespace e2e
