#include "app/Loader.h"

#include "app/GameManager.h"
#include "audio/AudioManager.h"
#include "engine/Engine.h"
#include "localization/LocalizationManager.h"

namespace kelvan {

void Loader::Awake() {
    if (engine().FindObjectOfType<GameManager>(true)) return;
    if (gameManager) {
        gameManager(engine());
        return;
    }
    // The long-lived managers come with the state keeper, languages first: the audio
    // manager loads its voice lines in the current language.
    if (!engine().FindObjectOfType<LocalizationManager>(true))
        engine().CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
    if (!engine().FindObjectOfType<AudioManager>(true))
        engine().CreateObject("AudioManager").AddComponent<AudioManager>();
    engine().CreateObject("GameManager").AddComponent<GameManager>();
}

}  // namespace kelvan
