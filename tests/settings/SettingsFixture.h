/*
 * Builds a running app around the settings scene and gives tests helpers to enter that scene,
 * reach its objects and read what it did. The constructor puts the stored addresses, the popup and
 * the scene builders in place before it runs a first frame; a test then calls EnterSettings and
 * acts. PlayedSince and ScenesLoaded read records that grow through the test, so a test notes a
 * mark or a count before it acts and compares afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/LoadingScene.h"
#include "app/SceneKit.h"
#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "backends/headless/RecordingAudioOutput.h"
#include "backends/headless/RecordingBrowser.h"
#include "engine/Engine.h"
#include "menus/MainMenuScene.h"
#include "pairing/PairingSceneController.h"
#include "settings/SettingsScene.h"
#include "settings/SettingsSceneController.h"
#include "settings/gate/ParentalGatePopup.h"
#include "tests/support/AssetFolders.h"
#include "tests/support/LongLivedApp.h"

namespace settingstest {

inline constexpr const char* kProductPage = "https://toys.example/kelvan";
inline constexpr const char* kLegalRoot = "https://legal.example/";

// The app as the settings scene meets it: the long-lived app with the string tables, a recording
// browser, the pairing controller holding the parental gate on its popup canvas (asleep, so it
// only holds the hand-off), and the settings, main menu and loading scenes.
struct SettingsFixture : ::testing::Test, testsupport::LongLivedApp {
    backends::RecordingBrowser* browser = nullptr;
    kelvan::PairingSceneController* pairing = nullptr;
    engine::GameObject* gate = nullptr;

    SettingsFixture() {
        testsupport::UseAssetFolders(engine.resources(), {KELVAN_SOURCE_ASSETS_DIR});
        browser = &engine.platform().Emplace<platform::Browser, backends::RecordingBrowser>();
        settings->SetString("website.learnAboutToy", kProductPage);
        settings->SetString("website.legalDocuments", kLegalRoot);
        auto& pairingObject = Survivor("PairingSceneController");
        pairingObject.SetActive(false);
        pairing = &pairingObject.AddComponent<kelvan::PairingSceneController>();
        auto& canvas = kelvan::SceneKit::Canvas(engine, "PopupCanvas", 100);
        engine.DontDestroyOnLoad(canvas);
        // The popup asks for the address when it is used, possibly after the controller is gone;
        // the weak handle then yields an empty string where a raw pointer would dangle.
        const engine::Weak<kelvan::PairingSceneController> handle(pairing, pairing->lifeToken());
        gate = &kelvan::BuildParentalGatePopup(
            canvas, [handle] { return handle ? handle->GetURLToOpen() : std::string(); });
        pairing->parentalGatePopup = gate->weak();
        engine.RegisterScene(std::string(kelvan::SceneNames::SettingsScene),
                             &kelvan::BuildSettingsScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::MainMenuScene),
                             &kelvan::BuildMainMenuScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::LoadingScene),
                             &kelvan::BuildLoadingScene);
        engine.StepFrames(1);
    }

    // A fatal assertion leaves just this helper, not the calling test, so a test goes on after a
    // failed entry.
    void EnterSettings() {
        engine.LoadScene(kelvan::SceneNames::SettingsScene);
        engine.StepFrames(2);
        ASSERT_EQ(ActiveScene(), kelvan::SceneNames::SettingsScene);
    }
    kelvan::SettingsSceneController& controller() const {
        // Dereferenced unchecked, so a settings controller must exist. It is looked up on each
        // call, which gives the new one after a reload.
        return *engine.FindObjectOfType<kelvan::SettingsSceneController>(true);
    }
    // The object of that name or path, shown or not; the test fails when there is none.
    engine::GameObject& Object(const std::string& name) const {
        const auto all = engine.FindAll(name, true);
        // Fatal gtest assertions need a function returning void; throwing gets a failure out of
        // one that returns a reference.
        if (all.empty()) throw std::runtime_error("no object " + name);
        return *all.front();
    }
    std::string ActiveScene() const {
        const engine::Scene* scene = engine.GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    // The clips played since the mark, as "CHANNEL clip".
    std::vector<std::string> PlayedSince(std::size_t mark) const {
        std::vector<std::string> played;
        // With the mark at 3 and five calls recorded, calls 3 and 4 are looked at; a mark equal to
        // the size gives an empty list.
        for (std::size_t i = mark; i < audio->calls().size(); ++i)
            if (audio->calls()[i].action == backends::AudioAction::Play)
                played.push_back(audio->calls()[i].channel + " " + audio->calls()[i].clip);
        return played;
    }
    float Duration(kelvan::AUDIO clip) const {
        return kelvan::AudioManager::Instance()->GetDuration(clip);
    }
    int ScenesLoaded(const std::string& name) const {
        int n = 0;
        // Reloads of the same scene count too, which is how the tests notice one.
        for (const auto& [time, scene] : scenes)
            n += scene == name;
        return n;
    }
};

}  // namespace settingstest
