#pragma once

#include <string>

#include "platform/DeviceInfo.h"

namespace backends {

// Device facts given up front, for tests and headless runs.
class FixedDeviceInfo : public platform::DeviceInfo {
  public:
    static constexpr const char* kIdentifier = "5f3c2a9e-71b4-4d0a-9c1e-2b7d8e6f4a10";
    static constexpr const char* kLanguage = "English";

    explicit FixedDeviceInfo(std::string identifier = kIdentifier, std::string language = kLanguage)
        : identifier_(std::move(identifier)), language_(std::move(language)) {}

    std::string DeviceUniqueIdentifier() const override { return identifier_; }
    std::string SystemLanguage() const override { return language_; }

  private:
    std::string identifier_;
    std::string language_;
};

}  // namespace backends
