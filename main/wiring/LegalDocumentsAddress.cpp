#include "main/wiring/LegalDocumentsAddress.h"

#include <string>

#include "core/privacy/PrivacyUIService.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "settings/LegalLinks.h"

namespace kelvan {

void ProvideLegalDocumentsAddress(engine::Engine& engine) {
    // Read when the screen asks, so a setting changed while the app runs is the one used.
    Corvax::Core::Privacy::PrivacyUIService::SetLegalDocumentsAddress(engine, [&engine] {
        std::string base = engine.settings().GetString(LegalLinks::BASE_ADDRESS_SETTING);
        if (base.empty()) return std::string();
        // The same checks as the settings scene's links: an http(s) root ending with "/".
        if (!LegalLinks::Address(base, "en-us", "mobile_app_privacy")) {
            engine::Debug::LogWarning(
                std::string("The setting ") + std::string(LegalLinks::BASE_ADDRESS_SETTING) +
                " is no openable site root; the privacy policy opens nothing");
            return std::string();
        }
        return base;
    });
}

}  // namespace kelvan
