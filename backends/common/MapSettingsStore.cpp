#include "backends/common/MapSettingsStore.h"

#include <string>

namespace backends {

std::string MapSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return map_.GetString(key, defaultValue);
}

int MapSettingsStore::GetInt(std::string_view key, int defaultValue) const {
    return map_.GetInt(key, defaultValue);
}

float MapSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    return map_.GetFloat(key, defaultValue);
}

void MapSettingsStore::SetString(std::string_view key, std::string_view value) {
    map_.Set(key, std::string(value));
}

void MapSettingsStore::SetInt(std::string_view key, int value) {
    map_.Set(key, value);
}

void MapSettingsStore::SetFloat(std::string_view key, float value) {
    map_.Set(key, value);
}

bool MapSettingsStore::HasKey(std::string_view key) const {
    return map_.HasKey(key);
}

void MapSettingsStore::DeleteKey(std::string_view key) {
    map_.DeleteKey(key);
}

void MapSettingsStore::DeleteAll() {
    map_.DeleteAll();
}

}  // namespace backends
