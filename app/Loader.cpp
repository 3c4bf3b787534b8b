#include "app/Loader.h"

#include "app/GameManager.h"
#include "engine/Engine.h"

namespace kelvan {

void Loader::Awake() {
    if (engine().FindObjectOfType<GameManager>(true)) return;
    if (gameManager) {
        gameManager(engine());
        return;
    }
    engine().CreateObject("GameManager").AddComponent<GameManager>();
}

}  // namespace kelvan
