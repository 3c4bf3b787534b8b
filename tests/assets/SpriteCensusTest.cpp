// Every picture a scene can show, including those its code switches to later, resolves to a
// file in the committed assets or in those the build made.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneNames.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "menus/MenuPanelController.h"
#include "pairing/SearchingPopupController.h"
#include "tests/support/AssetFolders.h"
#include "tests/support/TempFolder.h"
#include "toylink/BatteryLevelController_TopLine.h"
#include "ui/SpriteAnimation.h"

namespace {

namespace names = kelvan::SceneNames;

// Every scene name the app knows; those not registered yet are skipped, so a scene is counted
// as soon as it is registered.
constexpr std::string_view kSceneNames[] = {
    names::StartingScene,        names::IntroVideoScene,    names::SplashScene,
    names::PairingScene,         names::LoadingScene,       names::MainMenuScene,
    names::PlayMenuScene,        names::BuddyControlScene,  names::UnderTheHoodScene,
    names::SettingsScene,        names::PhotoboothScene,    names::FindTheBallScene,
    names::HotAndColdScene,      names::ImpressionsScene,   names::MainMenuTestAppScene,
    names::PIDConfigScene,       names::RemoteControlScene, names::SequenceMenuScene,
    names::SpecialCommandsScene, names::CodeBreakingScene,  names::GuessingGameScene,
};

// Sprite name -> where it is asked for ("PairingScene: PopupCanvas/holdNearToyPopup/Window").
using Census = std::map<std::string, std::set<std::string>>;

void Add(Census& census, const std::string& sprite, const std::string& where) {
    if (!sprite.empty()) census[sprite].insert(where);
}

void AddAll(Census& census, const std::vector<std::string>& sprites, const std::string& where) {
    for (const std::string& sprite : sprites)
        Add(census, sprite, where);
}

// A picture drawn in a rectangle of fixed size (not stretched with its parent).
struct Drawn {
    std::string sprite;
    std::string where;
    engine::Vector2 size;
};

// The object's picture now, and every picture its components hold to switch to later.
void CollectFrom(const engine::GameObject& object, const std::string& where, Census& census,
                 std::vector<Drawn>* drawn = nullptr) {
    const engine::RectTransform& rect = object.rectTransform();
    const bool fixedSize =
        rect.anchorMin.x == rect.anchorMax.x && rect.anchorMin.y == rect.anchorMax.y;
    for (const auto* image : object.GetComponents<engine::Image>()) {
        Add(census, image->sprite, where);
        if (drawn && fixedSize && !image->sprite.empty())
            drawn->push_back({image->sprite, where, rect.sizeDelta});
    }
    for (const auto* panel : object.GetComponents<kelvan::MenuPanelController>()) {
        for (const std::string* sprite :
             {&panel->onImage, &panel->offImage, &panel->bgOnImage, &panel->bgOffImage})
            Add(census, *sprite, where + " (panel on/off)");
    }
    for (const auto* animation : object.GetComponents<kelvan::SpriteAnimation>())
        AddAll(census, animation->spriteArray, where + " (animation)");
    for (const auto* battery : object.GetComponents<kelvan::BatteryLevelController_TopLine>())
        AddAll(census, battery->batteryImages, where + " (battery levels)");
}

std::string Place(const engine::GameObject& object) {
    return object.scene().name() + ": " + object.Path();
}

void CollectTree(const engine::GameObject& object, Census& census) {
    CollectFrom(object, Place(object), census);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        CollectTree(*object.GetChild(i), census);
}

// The whole app with every registered scene loaded in turn; the census is taken as each scene
// comes up and again after its first frames, over every object of every loaded scene and of the
// survivors, active or not.
class SpriteCensus : public ::testing::Test {
  protected:
    SpriteCensus() {
        kelvan::AppOptions options;
        options.dataDir = (data_ / "data").string();
        session_ = std::make_unique<kelvan::AppSession>(options, trace_);
        testsupport::UseAssetFolders(lookup_, {KELVAN_SOURCE_ASSETS_DIR, KELVAN_BUILD_ASSETS_DIR});
        testsupport::UseAssetFolders(rasterised_, {KELVAN_BUILD_ASSETS_DIR});
    }

    engine::Engine& engine() { return session_->engine(); }

    void TakeCensus() {
        std::vector<kelvan::SearchingPopupController*> searching;
        engine().ForEachObject([&](engine::GameObject& object) {
            CollectFrom(object, Place(object), census_, &drawn_);
            for (auto* s : object.GetComponents<kelvan::SearchingPopupController>())
                searching.push_back(s);
        });
        // The searching ring's lights are made from a template the first time a popup shows:
        // make one aside and count its pictures.
        for (kelvan::SearchingPopupController* s : searching) {
            if (!s->searchingLightTemplate) continue;
            auto& scratch = engine().CreateObject("CensusScratch", &s->gameObject());
            scratch.SetActive(false);
            CollectTree(s->searchingLightTemplate(scratch), census_);
            engine().Destroy(scratch);
        }
    }

    void LoadEveryScene() {
        engine::ScopedSubscription loaded{
            engine().sceneLoaded, [this](const engine::Scene& scene, engine::LoadSceneMode) {
                TakeCensus();
                cameUp_.insert(scene.name());
            }};
        // The first frame brings up the starting scene and the objects that live all run.
        engine().StepFrames(1);
        for (std::string_view name : kSceneNames) {
            if (!engine().HasScene(name)) continue;
            registered_.emplace_back(name);
            engine().LoadScene(name);
            engine().StepFrames(1);
            // Again once the scene has started: some fill their lists and rows in Start.
            engine().StepFrames(1);
            TakeCensus();
        }
    }

    testsupport::TempFolder data_;
    std::ostringstream trace_;
    std::unique_ptr<kelvan::AppSession> session_;
    engine::Resources lookup_;
    // The rasterised pictures only, whose sizes are those the scenes draw.
    engine::Resources rasterised_;
    Census census_;
    std::vector<Drawn> drawn_;
    std::vector<std::string> registered_;
    std::set<std::string> cameUp_;
};

TEST_F(SpriteCensus, EverySpriteOfEveryRegisteredSceneHasAPicture) {
    LoadEveryScene();

    for (const std::string& name : registered_)
        EXPECT_TRUE(cameUp_.contains(name)) << "the scene " << name << " never came up";
    ASSERT_FALSE(census_.empty()) << "no scene asked for any sprite";

    std::ostringstream missing;
    int misses = 0;
    for (const auto& [sprite, places] : census_) {
        if (lookup_.Exists(sprite, engine::ResourceKind::Sprite)) continue;
        ++misses;
        missing << "\n  '" << sprite << "' asked for by";
        for (const std::string& place : places)
            missing << "\n      " << place;
    }
    EXPECT_EQ(misses, 0) << misses << " of " << census_.size()
                         << " sprite names find no picture:" << missing.str();
}

// A picture made for another shape comes out squashed or stretched; the same picture may serve
// rectangles of somewhat different shapes, as popup windows do.
TEST_F(SpriteCensus, EveryPictureKeepsTheShapeOfItsRectangle) {
    constexpr float kTolerance = 0.25f;
    LoadEveryScene();
    ASSERT_FALSE(drawn_.empty());

    std::set<std::string> reported;
    int measured = 0;
    for (const Drawn& d : drawn_) {
        const auto picture = rasterised_.SpriteSize(d.sprite);
        if (!picture || picture->y <= 0 || d.size.x <= 0 || d.size.y <= 0) continue;
        ++measured;
        const float ratio = (d.size.x / d.size.y) / (picture->x / picture->y);
        if (ratio > 1 - kTolerance && ratio < 1 + kTolerance) continue;
        if (!reported.insert(d.sprite + d.where).second) continue;
        ADD_FAILURE() << "'" << d.sprite << "' is " << picture->x << "x" << picture->y
                      << " but drawn at " << d.size.x << "x" << d.size.y << " by " << d.where;
    }
    EXPECT_GT(measured, 0) << "no rasterised picture found under " << KELVAN_BUILD_ASSETS_DIR;
}

}  // namespace
