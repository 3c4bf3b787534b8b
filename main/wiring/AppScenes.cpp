#include "main/wiring/AppScenes.h"

#include "app/LoadingScene.h"
#include "app/SceneNames.h"
#include "app/SplashScene.h"
#include "app/StartingScene.h"
#include "catalogue/VideoCatalogueScene.h"
#include "drive/BuddyControlScene.h"
#include "engine/Engine.h"
#include "menus/MainMenuScene.h"
#include "menus/PlayMenuScene.h"
#include "pairing/PairingScene.h"
#include "photobooth/PhotoboothScene.h"
#include "video/IntroVideoScene.h"

namespace kelvan {

void RegisterAppScenes(engine::Engine& engine) {
    engine.RegisterScene(std::string(SceneNames::StartingScene), &BuildStartingScene);
    engine.RegisterScene(std::string(SceneNames::IntroVideoScene), &BuildIntroVideoScene);
    engine.RegisterScene(std::string(SceneNames::SplashScene), &BuildSplashScene);
    engine.RegisterScene(std::string(SceneNames::PairingScene), &BuildPairingScene);
    engine.RegisterScene(std::string(SceneNames::LoadingScene), &BuildLoadingScene);
    engine.RegisterScene(std::string(SceneNames::MainMenuScene), &BuildMainMenuScene);
    engine.RegisterScene(std::string(SceneNames::PlayMenuScene), &BuildPlayMenuScene);
    engine.RegisterScene(std::string(SceneNames::BuddyControlScene), &BuildBuddyControlScene);
    engine.RegisterScene(std::string(SceneNames::PhotoboothScene), &BuildPhotoboothScene);
    engine.RegisterScene(std::string(VideoCatalogueSceneName), &BuildVideoCatalogueScene);
}

}  // namespace kelvan
