/*
 * Holds the fixed language table and a linear search over it by code.
 */
#include "settings/SettingsLanguages.h"

namespace kelvan {

const std::array<SettingsLanguage, 6>& SettingsLanguages() {
    // Each panelStart is the row's index times 64, the row spacing of DisplayLanguageMenu: Deutsch
    // sits at -128 in a panel raised by 128, which gives 0.
    static constexpr std::array<SettingsLanguage, 6> kLanguages{{
        {"English", "english", "LANG_01", 0},
        {"Français", "french", "LANG_02", 64},
        {"Deutsch", "german", "LANG_03", 128},
        {"Italiano", "italian", "LANG_04", 192},
        {"Español", "spanish", "LANG_05", 256},
        {"Português", "portuguese", "LANG_06", 320},
    }};
    return kLanguages;
}

const SettingsLanguage& LanguageByCode(std::string_view code) {
    for (const SettingsLanguage& language : SettingsLanguages())
        if (language.code == code) return language;
    return SettingsLanguages().front();
}

}  // namespace kelvan
