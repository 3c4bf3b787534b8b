#include "backends/common/SettingsMap.h"

#include <utility>

namespace backends {

namespace {

// The value under key if it holds a T, else nullptr: a value of another type reads as missing.
template <typename T>
const T* Find(const SettingsMap::Entries& entries, std::string_view key) {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::string SettingsMap::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(entries_, key);
    return value ? *value : std::string(defaultValue);
}

int SettingsMap::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(entries_, key);
    return value ? *value : defaultValue;
}

float SettingsMap::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(entries_, key);
    return value ? *value : defaultValue;
}

void SettingsMap::Set(std::string_view key, SettingsValue value) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
}

bool SettingsMap::HasKey(std::string_view key) const {
    return entries_.contains(key);
}

void SettingsMap::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

}  // namespace backends
