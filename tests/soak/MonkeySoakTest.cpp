// The whole app, headless with the virtual toy, given random but valid input for a long time:
// clicks on whatever can be clicked in the scene shown, the back key, the child's actions on
// the toy, and waits. Nothing may crash (the sanitizer build makes a bad access one), and once
// warmed up the live heap must not keep growing.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/SceneNames.h"
#include "engine/Engine.h"
#include "engine/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "scenario/Scenario.h"
#include "tests/soak/SoakRounds.h"
#include "tests/support/TempFolder.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVAN_MONKEY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KELVAN_MONKEY_ASAN 1
#endif
#ifdef KELVAN_MONKEY_ASAN
// The sanitizer runtime's count of live heap bytes (g++ ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The bytes the program holds on its heap now.
std::size_t LiveHeapBytes() {
#ifdef KELVAN_MONKEY_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

bool Clickable(const engine::GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled() || !dynamic_cast<engine::PointerClickHandler*>(c.get()))
            continue;
        const auto* selectable = dynamic_cast<const engine::Selectable*>(c.get());
        if (!selectable || selectable->IsInteractable()) return true;
    }
    return false;
}

kelvan::scenario::Step Parsed(const std::string& line) {
    auto steps = kelvan::scenario::ParseScenario(line);
    return std::get<std::vector<kelvan::scenario::Step>>(steps).at(0);
}

const std::vector<std::string> kToyActions = {
    R"({"toy": "pick_up"})",      R"({"toy": "put_down"})", R"({"toy": "knock_over"})",
    R"({"toy": "upright"})",      R"({"toy": "dock"})",     R"({"toy": "undock"})",
    R"({"toy": "press_button"})", R"({"toy": "intruder"})"};

// Every scene the app has; the monkey is put in each in turn, twice over, and goes on from there.
const std::vector<std::string_view> kScenes = {
    kelvan::SceneNames::StartingScene,        kelvan::SceneNames::IntroVideoScene,
    kelvan::SceneNames::SplashScene,          kelvan::SceneNames::PairingScene,
    kelvan::SceneNames::LoadingScene,         kelvan::SceneNames::MainMenuScene,
    kelvan::SceneNames::PlayMenuScene,        kelvan::SceneNames::BuddyControlScene,
    kelvan::SceneNames::UnderTheHoodScene,    kelvan::SceneNames::SettingsScene,
    kelvan::SceneNames::PhotoboothScene,      kelvan::SceneNames::FindTheBallScene,
    kelvan::SceneNames::HotAndColdScene,      kelvan::SceneNames::ImpressionsScene,
    kelvan::SceneNames::MainMenuTestAppScene, kelvan::SceneNames::PIDConfigScene,
    kelvan::SceneNames::RemoteControlScene,   kelvan::SceneNames::SequenceMenuScene,
    kelvan::SceneNames::SpecialCommandsScene, kelvan::SceneNames::CodeBreakingScene,
    kelvan::SceneNames::GuessingGameScene,    kelvan::SceneNames::VideoCatalogueScene};

TEST(MonkeySoak, RandomInputAcrossTheScenesNeverCrashesAndTheHeapStaysFlat) {
    // Eight simulated hours in `./kelvan soak`, a few minutes in `./kelvan test`.
    const double hours = soak::LongRun() ? 8.0 : 0.05;
    testsupport::TempFolder folder;
    kelvan::AppOptions options;
    options.headless = true;
    options.dataDir = folder.Path().string();
    // The trace is not read here, and kept it would grow with the run.
    std::ostream discarded(nullptr);
    kelvan::AppSession app(options, discarded);
    std::set<std::string> scenes;
    engine::ScopedSubscription sceneSubscription{
        app.engine().sceneLoaded,
        [&](const engine::Scene& scene, engine::LoadSceneMode) { scenes.insert(scene.name()); }};
    (void)app.Run({Parsed(R"({"permission": "granted"})")});

    std::mt19937 random(20261225);
    const double end = hours * 3600;
    const double warmUp = end / 4;
    std::size_t afterWarmUp = 0, mostFirstHalf = 0, mostSecondHalf = 0;
    long clicks = 0, backs = 0, toyActions = 0;
    const double episode = end / static_cast<double>(2 * kScenes.size());
    std::size_t episodes = 0;
    std::set<std::string> loadable;
    while (app.engine().time().timeAsDouble < end) {
        if (app.engine().time().timeAsDouble >= static_cast<double>(episodes) * episode) {
            // A scene not registered yet (one still being written) cannot be loaded.
            const std::string_view scene = kScenes[episodes % kScenes.size()];
            if (app.engine().LoadScene(scene)) loadable.insert(std::string(scene));
            ++episodes;
        }
        const int pick = std::uniform_int_distribution<int>(0, 99)(random);
        if (pick < 70) {
            std::vector<std::string> paths;
            app.engine().ForEachObject([&](engine::GameObject& o) {
                if (Clickable(o)) paths.push_back(o.Path());
            });
            if (!paths.empty()) {
                kelvan::scenario::Step click;
                click.kind = kelvan::scenario::Step::Kind::Click;
                click.target =
                    paths[std::uniform_int_distribution<std::size_t>(0, paths.size() - 1)(random)];
                // A click on an object covered by another fails; that is input too.
                (void)app.Run({click});
                ++clicks;
            }
        } else if (pick < 80) {
            kelvan::scenario::Step back;
            back.kind = kelvan::scenario::Step::Kind::Back;
            (void)app.Run({back});
            ++backs;
        } else if (pick < 88) {
            (void)app.Run({Parsed(kToyActions[std::uniform_int_distribution<std::size_t>(
                0, kToyActions.size() - 1)(random)])});
            ++toyActions;
        }
        kelvan::scenario::Step wait;
        wait.kind = kelvan::scenario::Step::Kind::Wait;
        wait.seconds = std::uniform_real_distribution<double>(0.1, 3.0)(random);
        (void)app.Run({wait});

        const double now = app.engine().time().timeAsDouble;
        if (now < warmUp) continue;
        const std::size_t live = LiveHeapBytes();
        if (afterWarmUp == 0) afterWarmUp = live;
        std::size_t& most = now < warmUp + (end - warmUp) / 2 ? mostFirstHalf : mostSecondHalf;
        most = std::max(most, live);
    }
    const long growth = static_cast<long>(mostSecondHalf) - static_cast<long>(mostFirstHalf);
    std::printf(
        "monkey: %.2f simulated hours, %ld clicks, %ld back keys, %ld toy actions, %zu "
        "scenes; live heap after warm-up %zu bytes, most %zu then %zu (growth %ld "
        "bytes)\n",
        hours, clicks, backs, toyActions, scenes.size(), afterWarmUp, mostFirstHalf, mostSecondHalf,
        growth);
    std::string visited;
    for (const std::string& scene : scenes)
        visited += " " + scene;
    std::printf("monkey: scenes visited:%s\n", visited.c_str());
    for (const std::string& scene : loadable)
        EXPECT_TRUE(scenes.contains(scene)) << scene;
    EXPECT_GE(loadable.size(), kScenes.size() - 2) << "scenes the app no longer has";
    EXPECT_LT(growth, 1 << 20) << "the heap grew by a megabyte or more after warm-up";
}

}  // namespace
