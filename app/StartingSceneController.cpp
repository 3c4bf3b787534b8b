#include "app/StartingSceneController.h"

#include <string>

#include "app/AppData.h"
#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace kelvan {

void StartingSceneController::Start() {
    StartRoutine("StartingScene", Run());
}

engine::Routine StartingSceneController::Run() {
    co_await engine::Seconds{0.5f};
    engine::Debug::Log("SSC looking for key " + std::string(AppData::HasWatchedVideoBefore));
    auto& store = engine().settings();
    if (!store.HasKey(AppData::HasWatchedVideoBefore)) {
        engine::Debug::Log("SSC does NOT have key");
        engine().LoadScene(SceneNames::IntroVideoScene);
        co_return;
    }
    if (store.GetInt(AppData::HasWatchedVideoBefore, 0) != 1) {
        engine::Debug::Log("SSC has key and NOT watched before");
        engine().LoadScene(SceneNames::IntroVideoScene);
        co_return;
    }
    engine::Debug::Log("SSC has key and watched before");
    PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_I_am_B_X);
    co_await engine::While([] {
        const AudioManager* audio = AudioManager::Instance();
        return audio && audio->IsChannelPlaying(CHANNEL::VO);
    });
    co_await engine::Seconds{0.25f};
    engine().LoadScene(SceneNames::SplashScene);
}

}  // namespace kelvan
