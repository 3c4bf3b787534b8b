/*
 * Opens the test console inside the long-lived app and lets tests press its keys, read its texts
 * and compare the bytes written to the toy. The constructor registers the scenes, and Enter must
 * run before the console pointer is used. Mark is taken before an action, so that WritesSince
 * returns just the writes that followed.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LoadingScene.h"
#include "app/SceneNames.h"
#include "console/MainMenuTestAppController.h"
#include "console/MainMenuTestAppScene.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "protocol/HexText.h"
#include "tests/support/LongLivedApp.h"

namespace consoletest {

// The app as the console meets it: the long-lived app with the virtual toy, the console, the
// loading scene and empty scenes for the places the console leads to.
struct ConsoleFixture : ::testing::Test, testsupport::LongLivedApp {
    // Null until Enter has run; Enter looks it up afresh, since loading the scene again makes a
    // new controller.
    kelvan::MainMenuTestAppController* console = nullptr;

    ConsoleFixture() {
        engine.RegisterScene(std::string(kelvan::SceneNames::MainMenuTestAppScene),
                             &kelvan::BuildMainMenuTestAppScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::LoadingScene),
                             &kelvan::BuildLoadingScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::MainMenuScene),
                             [](engine::Engine&) {});
        engine.StepFrames(1);
    }

    void Enter() {
        engine.LoadScene(kelvan::SceneNames::MainMenuTestAppScene);
        engine.StepFrames(2);
        console = engine.FindObjectOfType<kelvan::MainMenuTestAppController>();
        ASSERT_NE(console, nullptr);
    }

    // Presses one button for each character and stops at the first that cannot be clicked.
    void Type(const std::string& keys) {
        for (char key : keys)
            ASSERT_TRUE(ui.Click("OnKeyboardInputKeyClicked_" + std::string(1, key))) << key;
    }

    // A missing object and an object without text give different markers, so a failed comparison
    // tells which it was.
    std::string Shown(const char* name) {
        engine::GameObject* object = engine.Find(name);
        if (!object) return "<" + std::string(name) + " missing>";
        const auto* text = object->GetComponent<engine::Text>();
        return text ? text->text : "<no text>";
    }

    std::size_t Mark() const { return central->writes.size(); }
    std::vector<std::string> WritesSince(std::size_t mark) const {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < central->writes.size(); ++i)
            out.push_back(kelvan::FormatHexBytes(central->writes[i].bytes));
        return out;
    }
};

}  // namespace consoletest
