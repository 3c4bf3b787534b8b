#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace backends {

static_assert(sizeof(int) == 4, "settings integers are 32-bit");

// One stored setting: a string, a 32-bit integer or a float.
using SettingsValue = std::variant<std::string, int, float>;

// The typed key-value map behind every settings store: one value per key, of one type.
class SettingsMap {
  public:
    using Entries = std::map<std::string, SettingsValue, std::less<>>;

    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;

    void Set(std::string_view key, SettingsValue value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll() { entries_.clear(); }

    const Entries& AllEntries() const { return entries_; }

  private:
    Entries entries_;
};

}  // namespace backends
