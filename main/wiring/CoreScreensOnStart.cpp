#include "main/wiring/CoreScreensOnStart.h"

#include <functional>
#include <memory>

#include "core/screens/CoreServices.h"
#include "engine/Engine.h"
#include "localization/LocalizationManager.h"

namespace kelvan {

namespace {

// Frames to wait for the first language before the screens show anyway.
constexpr int kLanguageWaitFrames = 600;

}  // namespace

void ShowCoreScreensOnStart(engine::Engine& engine, AppOptions::CoreScreens screens) {
    if (screens == AppOptions::CoreScreens::None) return;
    // Tried once a frame from the first scene on: the screens are laid out in the language the
    // state keeper picks when it starts.
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [&engine, screens, weakAttempt = std::weak_ptr(attempt)](int framesLeft) {
        // Looked for, not made: the state keeper makes it.
        const auto* manager = engine.FindObjectOfType<LocalizationManager>(true);
        const bool ready = manager && !manager->currentLanguage().empty();
        if (!ready && framesLeft > 0) {
            if (auto again = weakAttempt.lock())
                engine.mainThread().Post([again, framesLeft] { (*again)(framesLeft - 1); });
            return;
        }
        if (screens == AppOptions::CoreScreens::Services)
            Corvax::Core::ShowCoreServices(engine);
        else
            Corvax::Core::ShowAgeVerification(engine);
    };
    engine.mainThread().Post([attempt] { (*attempt)(kLanguageWaitFrames); });
}

}  // namespace kelvan
