#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneKit.h"
#include "audio/AudioManager.h"
#include "backends/headless/RecordingBrowser.h"
#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "settings/gate/ParentalGateController.h"
#include "settings/gate/ParentalGatePopup.h"
#include "tests/support/AssetFolders.h"
#include "tests/support/LongLivedApp.h"

namespace settingstest {

// The parental gate alone on a canvas of its own scene, with a recording browser and a fixed
// today; the address it opens is `link`.
struct GateFixture : ::testing::Test, testsupport::LongLivedApp {
    backends::RecordingBrowser* browser = nullptr;
    kelvan::ParentalGateController* gate = nullptr;
    engine::GameObject* popup = nullptr;
    std::string link = "https://toys.example/kelvan";
    kelvan::CalendarDay today{2026, 6, 15};

    GateFixture() {
        // The string tables, for the month names.
        testsupport::UseAssetFolders(engine.resources(), {KELVAN_SOURCE_ASSETS_DIR});
        browser = &engine.platform().Emplace<platform::Browser, backends::RecordingBrowser>();
        engine.RegisterScene("GateScene", [this](engine::Engine& e) {
            auto& canvas = kelvan::SceneKit::Canvas(e, "Canvas");
            popup = &kelvan::BuildParentalGatePopup(canvas, [this] { return link; });
            gate = popup->GetComponent<kelvan::ParentalGateController>();
            gate->today = [this] { return today; };
        });
        engine.LoadScene("GateScene");
        engine.StepFrames(1);
    }

    void Show() {
        popup->SetActive(true);
        engine.StepFrames(1);
    }
    // Opens a list with its button and picks the row, as a finger would.
    void Pick(const std::string& button, const std::string& list, int row) {
        ASSERT_TRUE(ui.Click(button)) << button;
        ScrollToRow(list, row);
        ASSERT_TRUE(ui.Click(list + "/" + std::to_string(row))) << list << " " << row;
    }
    // Scrolls the open list so that the row stands at the top of its window.
    void ScrollToRow(const std::string& list, int row) {
        engine::GameObject* rowObject = engine.Find(list + "/" + std::to_string(row));
        ASSERT_NE(rowObject, nullptr) << list << " " << row;
        engine.Find(list)->rectTransform().anchoredPosition.y =
            -rowObject->rectTransform().anchoredPosition.y;
        engine.StepFrames(1);
    }
    // Long enough for the click to sound before the gate acts.
    void AfterClick() {
        engine.StepSeconds(
            kelvan::AudioManager::Instance()->GetDuration(kelvan::AUDIO::SFX_ButtonPress) + 0.1);
    }
    void Enter(int year, int month, int day) {
        if (year != today.year) Pick("OnYearClicked", "yearPanel", year);
        Pick("OnMonthClicked", "monthPanel", month);
        Pick("OnDateClicked", "datePanel", day);
    }
    std::string Label(const std::string& button) const {
        const engine::GameObject* object = engine.FindAll(button, true).front();
        return object->GetChild(0)->GetComponent<engine::Text>()->text;
    }
    int EventsNamed(const std::string& name) const {
        int n = 0;
        for (const auto& event : analytics->TaggedEvents())
            n += event.name == name;
        return n;
    }
};

}  // namespace settingstest
