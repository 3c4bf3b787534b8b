#pragma once

#include <string>
#include <string_view>

#include "platform/DeviceInfo.h"

namespace backends {

// The desktop's device facts: an identifier derived from the machine id (hashed, so the
// machine id itself never leaves the machine: 32 hexadecimal characters) and the system
// language from the locale, as its English name.
class DesktopDeviceInfo : public platform::DeviceInfo {
  public:
    // Reads /etc/machine-id (or /var/lib/dbus/machine-id) and the LC_ALL / LC_MESSAGES / LANG
    // variables.
    DesktopDeviceInfo();
    DesktopDeviceInfo(std::string machineId, std::string locale);

    std::string DeviceUniqueIdentifier() const override { return identifier_; }
    std::string SystemLanguage() const override { return language_; }

    // "de_DE.UTF-8" → "German"; an unknown or empty locale → "English".
    static std::string LanguageOfLocale(std::string_view locale);
    // 32 hexadecimal characters that stand for the machine id and do not reveal it.
    static std::string IdentifierOfMachine(std::string_view machineId);

  private:
    std::string identifier_;
    std::string language_;
};

}  // namespace backends
