#pragma once

#include <string>

namespace platform {

// Facts about the device: its unique identifier and the system's language.
class DeviceInfo {
  public:
    virtual ~DeviceInfo() = default;
    virtual std::string DeviceUniqueIdentifier() const = 0;
    // The system language's English name, e.g. "English", "French".
    virtual std::string SystemLanguage() const = 0;
};

}  // namespace platform
