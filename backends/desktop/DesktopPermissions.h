#pragma once

#include <string>
#include <string_view>

#include "platform/Permissions.h"

namespace backends {

// The permissions of a Linux desktop, which asks nothing of an app that uses Bluetooth LE: every
// permission reads granted, a request shows no dialog, and there is no settings page per app.
class DesktopPermissions : public platform::Permissions {
  public:
    static constexpr const char* APP_ID = "kelvan";

    bool IsGranted(std::string_view) const override { return true; }
    void Request(std::string_view permission) override;
    std::string PackageName() const override { return APP_ID; }
    bool OpenAppSettings() override;
};

}  // namespace backends
