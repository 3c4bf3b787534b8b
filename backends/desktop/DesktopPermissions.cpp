#include "backends/desktop/DesktopPermissions.h"

#include "engine/Log.h"

namespace backends {

void DesktopPermissions::Request(std::string_view permission) {
    // Already granted: the answer needs no dialog, so focus stays with the app.
    engine::Debug::Log("DesktopPermissions: " + std::string(permission.substr(0, 128)) +
                       " is granted on the desktop");
}

bool DesktopPermissions::OpenAppSettings() {
    engine::Debug::LogWarning("DesktopPermissions: the desktop has no settings page for this app");
    return false;
}

}  // namespace backends
