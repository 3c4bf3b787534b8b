#pragma once

#include "core/DateTime.h"
#include "platform/SettingsStore.h"

namespace Corvax::Core {

// The user's date of birth and age lock-out as kept in the settings store.
class CorvaxApplicationData {
  public:
    static constexpr const char* BYPASS_AGE_GATE_KEY = "APP_DATA_BYPASS_AGE_GATE";
    static constexpr const char* BIRTHDAY_KEY = "APP_DATA_BDAY";
    static constexpr const char* LOCKOUT_START_KEY = "APP_LOCKOUT_START";

    // Loads the three keys; a missing or unreadable one reads as false or the minimum date.
    explicit CorvaxApplicationData(const platform::SettingsStore& store);

    // Writes the three keys; saving the store is left to its next save.
    void Serialize(platform::SettingsStore& store) const;

    bool bypassAgeGate = false;
    DateTime birthday = MinDateTime();
    DateTime lockoutStart = MinDateTime();
};

}  // namespace Corvax::Core
