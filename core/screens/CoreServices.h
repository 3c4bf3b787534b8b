#pragma once

namespace engine {
class Engine;
}

namespace Corvax::Core {

// Registers the privacy, consumer-care and exception-reporting services (each once; the last
// with mail on) and shows the consumer-care screen with the privacy screen over it: the
// diagnostic console's way in.
void ShowCoreServices(engine::Engine& engine);

// Shows the age check on its own, as the privacy screen's full-policy button does (minimum age
// 18, starting on today's date).
void ShowAgeVerification(engine::Engine& engine);

}  // namespace Corvax::Core
