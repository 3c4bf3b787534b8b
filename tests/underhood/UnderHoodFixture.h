#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LoadingScene.h"
#include "app/SceneNames.h"
#include "drive/GuardModeButtonController.h"
#include "drive/SqueakMeterController.h"
#include "engine/Engine.h"
#include "protocol/HexText.h"
#include "tests/support/LongLivedApp.h"
#include "toylink/BatteryLevelController.h"
#include "underhood/StatIconController.h"
#include "underhood/ToyStatPanelController.h"
#include "underhood/UnderTheHoodController.h"
#include "underhood/UnderTheHoodScene.h"

namespace underhoodtest {

// The app as Under the Hood meets it: the long-lived app with the virtual toy, the scene, and
// an empty main menu and the loading scene to leave to.
struct UnderHoodFixture : ::testing::Test, testsupport::LongLivedApp {
    kelvan::UnderTheHoodController* hood = nullptr;
    kelvan::ToyStatPanelController* panel = nullptr;

    UnderHoodFixture() {
        engine.RegisterScene(std::string(kelvan::SceneNames::UnderTheHoodScene),
                             &kelvan::BuildUnderTheHoodScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::LoadingScene),
                             &kelvan::BuildLoadingScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::MainMenuScene),
                             [](engine::Engine&) {});
        engine.StepFrames(1);
    }

    void Enter(bool visitedBefore = true) {
        game->SetHasPlayedUnderTheHood(visitedBefore);
        engine.LoadScene(kelvan::SceneNames::UnderTheHoodScene);
        engine.StepFrames(2);
        hood = engine.FindObjectOfType<kelvan::UnderTheHoodController>();
        panel = engine.FindObjectOfType<kelvan::ToyStatPanelController>();
        ASSERT_NE(hood, nullptr);
        ASSERT_NE(panel, nullptr);
    }

    kelvan::GuardModeButtonController& Guard() { return *panel->guardModeController.get(); }
    kelvan::StatIconController& Icon(const char* name) {
        return *engine.Find(name)->GetComponent<kelvan::StatIconController>();
    }

    std::size_t Mark() const { return central->writes.size(); }
    std::vector<std::string> WritesSince(std::size_t mark) const {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < central->writes.size(); ++i)
            out.push_back(kelvan::FormatHexBytes(central->writes[i].bytes));
        return out;
    }
    std::size_t AudioMark() const { return audio->calls().size(); }
    // The clips played on a channel since the mark.
    std::vector<std::string> ClipsSince(std::size_t mark, const std::string& channel) const {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < audio->calls().size(); ++i)
            if (audio->calls()[i].channel == channel &&
                audio->calls()[i].action == backends::AudioAction::Play)
                out.push_back(audio->calls()[i].clip);
        return out;
    }
};

}  // namespace underhoodtest
