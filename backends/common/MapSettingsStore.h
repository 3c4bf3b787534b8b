#pragma once

#include <utility>

#include "backends/common/SettingsMap.h"
#include "platform/SettingsStore.h"

namespace backends {

// The key semantics every settings store shares, on a SettingsMap; subclasses decide what
// Save keeps.
class MapSettingsStore : public platform::SettingsStore {
  public:
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;

    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

  protected:
    const SettingsMap& Map() const { return map_; }
    void ReplaceMap(SettingsMap map) { map_ = std::move(map); }

  private:
    SettingsMap map_;
};

}  // namespace backends
