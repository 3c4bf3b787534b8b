#pragma once

#include <string>
#include <string_view>

namespace platform {

// The phone's runtime permissions and the app's page in the system settings.
class Permissions {
  public:
    virtual ~Permissions() = default;
    virtual bool IsGranted(std::string_view permission) const = 0;
    // Asks for the permission; the system may show its dialog (the app then loses focus until
    // it is answered) or answer at once without one.
    virtual void Request(std::string_view permission) = 0;
    virtual std::string PackageName() const = 0;
    // Opens this app's page of the system settings; false when that failed.
    virtual bool OpenAppSettings() = 0;
};

}  // namespace platform
