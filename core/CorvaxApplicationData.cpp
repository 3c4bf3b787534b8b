/*
 * Moves the age record between memory and three settings keys, with both dates stored as text that
 * ParseDateTime reads back.
 */
#include "core/CorvaxApplicationData.h"

#include <optional>
#include <string>

namespace Corvax::Core {

namespace {

DateTime LoadDate(const platform::SettingsStore& store, const char* key) {
    const std::optional<DateTime> date = ParseDateTime(store.GetString(key));
    // Unreadable text is not reported; it becomes the minimum date, which CorvaxApplication takes
    // as no birthday or no lock-out.
    return date ? *date : MinDateTime();
}

}  // namespace

CorvaxApplicationData::CorvaxApplicationData(const platform::SettingsStore& store)
    : bypassAgeGate(store.GetInt(BYPASS_AGE_GATE_KEY, 0) > 0),
      birthday(LoadDate(store, BIRTHDAY_KEY)),
      lockoutStart(LoadDate(store, LOCKOUT_START_KEY)) {}

void CorvaxApplicationData::Serialize(platform::SettingsStore& store) const {
    store.SetInt(BYPASS_AGE_GATE_KEY, bypassAgeGate ? 1 : 0);
    store.SetString(BIRTHDAY_KEY, FormatDateTime(birthday));
    store.SetString(LOCKOUT_START_KEY, FormatDateTime(lockoutStart));
}

}  // namespace Corvax::Core
