/*
 * Leaves a test scene at most once per controller, whether the back key or the button asks for it.
 */
#include "console/TestSceneController.h"

#include <string>

#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"

namespace kelvan {

void TestSceneController::Update(float) {
    if (engine().input().GetBackKeyDown()) OnBackButtonClicked();
}

void TestSceneController::OnBackButtonClicked() {
    if (leaving_) return;
    // Set before the delayed load starts, so that another press during the wait cannot start a
    // second one.
    leaving_ = true;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Back);
    OnLeaving();
    if (GameManager* game = GameManager::Instance())
        StartRoutine(game->LoadSceneAfterDelay(std::string(SceneNames::MainMenuTestAppScene),
                                               SEC_BEFORE_CONSOLE));
}

}  // namespace kelvan
