#include "main/wiring/AppScenes.h"

#include "app/LoadingScene.h"
#include "app/SceneNames.h"
#include "app/SplashScene.h"
#include "app/StartingScene.h"
#include "catalogue/VideoCatalogueScene.h"
#include "console/MainMenuTestAppScene.h"
#include "console/TestScenes.h"
#include "core/screens/CoreCanvases.h"
#include "drive/BuddyControlScene.h"
#include "engine/Engine.h"
#include "games/FindTheBallScene.h"
#include "games/HotAndColdScene.h"
#include "impressions/ImpressionsScene.h"
#include "menus/MainMenuScene.h"
#include "menus/PlayMenuScene.h"
#include "pairing/PairingScene.h"
#include "photobooth/PhotoboothScene.h"
#include "settings/SettingsScene.h"
#include "underhood/UnderTheHoodScene.h"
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
    engine.RegisterScene(std::string(SceneNames::ImpressionsScene), &BuildImpressionsScene);
    engine.RegisterScene(std::string(SceneNames::UnderTheHoodScene), &BuildUnderTheHoodScene);
    engine.RegisterScene(std::string(SceneNames::MainMenuTestAppScene), &BuildMainMenuTestAppScene);
    engine.RegisterScene(std::string(SceneNames::SequenceMenuScene), &BuildSequenceMenuScene);
    engine.RegisterScene(std::string(SceneNames::RemoteControlScene), &BuildRemoteControlScene);
    engine.RegisterScene(std::string(SceneNames::PIDConfigScene), &BuildPIDConfigScene);
    engine.RegisterScene(std::string(SceneNames::SpecialCommandsScene), &BuildSpecialCommandsScene);
    engine.RegisterScene(std::string(SceneNames::FindTheBallScene), &BuildFindTheBallScene);
    engine.RegisterScene(std::string(SceneNames::HotAndColdScene), &BuildHotAndColdScene);
    engine.RegisterScene(std::string(SceneNames::SettingsScene), &BuildSettingsScene);
    Corvax::Core::RegisterCoreCanvases(engine);
    engine.RegisterScene(std::string(SceneNames::PhotoboothScene), &BuildPhotoboothScene);
    engine.RegisterScene(std::string(VideoCatalogueSceneName), &BuildVideoCatalogueScene);
}

}  // namespace kelvan
