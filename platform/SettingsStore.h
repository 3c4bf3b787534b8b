#pragma once

#include <string>
#include <string_view>

namespace platform {

// The key-value settings store: small user settings that outlive the app (strings, integers,
// floats). A key holds one value of one type; setting it with another type replaces it.
// Reading a missing key, or a key of another type, gives the default.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;

    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every change so far durable; returns false (and logs) when that failed.
    virtual bool Save() = 0;
};

}  // namespace platform
