#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "backends/headless/FixedLengthVideoPlayer.h"
#include "backends/headless/MemorySettingsStore.h"
#include "backends/headless/RecordingAudioOutput.h"
#include "backends/headless/ScriptedPermissions.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "main/kit/HeadlessPlatform.h"

namespace testapp {

// A settings store that remembers what the last Save wrote, so tests can tell a stored value
// from a saved one.
class SavingSettingsStore : public backends::MemorySettingsStore {
  public:
    SavingSettingsStore() = default;
    explicit SavingSettingsStore(const backends::MemorySettingsStore& data)
        : backends::MemorySettingsStore(data) {}
    bool Save() override {
        saved = std::make_unique<backends::MemorySettingsStore>(*this);
        return true;
    }
    std::unique_ptr<backends::MemorySettingsStore> saved;
};

// One visibility change of a popup, as the frame loop saw it.
struct PopupChange {
    double time;
    std::string name;
    bool shown;
    friend bool operator==(const PopupChange&, const PopupChange&) = default;
};

// An engine wired as the headless app is for the first-run scenes, from the headless platform
// kit: settings in memory, a fixed device, recorded audio, scripted permissions and fixed-length
// videos. It logs every popup
// that shows or hides and every device-log line.
class StartingFlowTestApp {
  public:
    explicit StartingFlowTestApp(int screenWidth = 1920, int screenHeight = 1080)
        : StartingFlowTestApp(backends::MemorySettingsStore{}, screenWidth, screenHeight) {}
    // A launch on a device that already holds these settings.
    explicit StartingFlowTestApp(const backends::MemorySettingsStore& data, int screenWidth = 1920,
                                 int screenHeight = 1080) {
        engine.screen().width = screenWidth;
        engine.screen().height = screenHeight;
        auto store = std::make_unique<SavingSettingsStore>(data);
        settings = store.get();
        const auto platform = kelvan::HeadlessPlatform::Provide(
            engine, {.analytics = false, .toy = std::nullopt, .store = std::move(store)});
        audio = platform.audio;
        permissions = platform.permissions;
        videos = platform.videos;
        logSubscription = engine::Debug::MessageReceived().Subscribe(
            [this](engine::LogLevel, const std::string& line) { log.push_back(line); });
        engine.render = [this](engine::Engine&) { NotePopups(); };
    }
    ~StartingFlowTestApp() { engine::Debug::MessageReceived().Unsubscribe(logSubscription); }
    StartingFlowTestApp(const StartingFlowTestApp&) = delete;
    StartingFlowTestApp& operator=(const StartingFlowTestApp&) = delete;

    // A scene that holds one object named after it, standing in for a scene built elsewhere.
    void RegisterPlaceholder(std::string_view name) {
        const std::string marker = std::string(name) + "Placeholder";
        engine.RegisterScene(std::string(name),
                             [marker](engine::Engine& e) { e.CreateObject(marker); });
    }

    // Makes the state keeper as the starting scene would, and lets it run its creation step.
    kelvan::GameManager& StartGameManager() {
        auto& game = engine.CreateObject("GameManager").AddComponent<kelvan::GameManager>();
        engine.StepFrames(1);
        return game;
    }

    // Loads the scene and runs the frame that builds it; its components start next frame.
    void Load(std::string_view scene) {
        engine.LoadScene(scene);
        engine.StepFrames(1);
    }

    std::string ActiveScene() const {
        const engine::Scene* scene = engine.GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    double Now() const { return engine.time().timeAsDouble; }

    // Steps frame by frame until the condition holds, at most maxSeconds; whether it did.
    template <typename Condition>
    bool StepUntil(Condition condition, double maxSeconds = 30.0) {
        const int frames = static_cast<int>(maxSeconds / engine.FixedStep()) + 1;
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            engine.StepFrames(1);
        }
        return condition();
    }

    // Whether an active button of that name takes presses.
    bool Usable(std::string_view button) const {
        const engine::GameObject* object = engine.Find(button);
        const auto* b = object ? object->GetComponent<engine::Button>() : nullptr;
        return b && b->IsInteractable();
    }
    // Steps until the button can be pressed, then presses it; whether that worked.
    bool Press(std::string_view button, double maxSeconds = 15.0) {
        return StepUntil([&] { return Usable(button); }, maxSeconds) && ui.Click(button).ok();
    }

    bool Logged(std::string_view line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // The first line that starts with the prefix, without the prefix; empty when none does.
    std::string LoggedAfter(std::string_view prefix) const {
        for (const std::string& line : log)
            if (line.starts_with(prefix)) return line.substr(prefix.size());
        return {};
    }
    // Whether the lines were logged in this order (other lines may come between).
    bool LoggedInOrder(const std::vector<std::string>& lines) const {
        auto at = log.begin();
        for (const std::string& line : lines) {
            at = std::find(at, log.end(), line);
            if (at == log.end()) return false;
            ++at;
        }
        return true;
    }

    bool EverShown(std::string_view popup) const {
        return std::any_of(changes.begin(), changes.end(),
                           [&](const PopupChange& c) { return c.name == popup && c.shown; });
    }
    int TimesShown(std::string_view popup) const {
        return static_cast<int>(std::count_if(changes.begin(), changes.end(), [&](const auto& c) {
            return c.name == popup && c.shown;
        }));
    }

    // Every play, loop or stop on the channel (a source label) of the clip (empty: any).
    std::vector<backends::AudioCall> Calls(std::string_view channel,
                                           std::string_view clip = {}) const {
        std::vector<backends::AudioCall> found;
        for (const auto& call : audio->calls())
            if (call.channel == channel && (clip.empty() || call.clip == clip))
                found.push_back(call);
        return found;
    }

    engine::Engine engine;
    engine::testing::UiDriver ui{engine};
    SavingSettingsStore* settings = nullptr;
    backends::RecordingAudioOutput* audio = nullptr;
    backends::ScriptedPermissions* permissions = nullptr;
    backends::FixedLengthVideoPlayerFactory* videos = nullptr;
    std::vector<std::string> log;
    std::vector<PopupChange> changes;

  private:
    void NotePopups() {
        engine.ForEachObject([this](engine::GameObject& o) {
            const std::string& name = o.name();
            if (!name.ends_with("Popup") && !name.ends_with("popup")) return;
            const bool shown = o.activeInHierarchy();
            const auto it = visible_.try_emplace(name, false).first;
            if (it->second == shown) return;
            it->second = shown;
            changes.push_back({Now(), name, shown});
        });
    }

    std::map<std::string, bool> visible_;
    engine::SubscriptionId logSubscription = 0;
};

}  // namespace testapp
