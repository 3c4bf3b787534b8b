#include "app/LoadingSceneController.h"

#include "app/Constants.h"
#include "app/GameManager.h"
#include "engine/Engine.h"

namespace kelvan {

void LoadingSceneController::Start() {
    elapsed_ = 0;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    loading_ = engine().LoadSceneAsync(game->GetNextSceneToLoad());
    if (loading_) loading_->allowSceneActivation = false;
}

void LoadingSceneController::Update(float deltaTime) {
    elapsed_ += deltaTime;
    if (loading_ && elapsed_ >= Constants::MIN_SECONDS_TO_LOAD_SCENE)
        loading_->allowSceneActivation = true;
}

}  // namespace kelvan
