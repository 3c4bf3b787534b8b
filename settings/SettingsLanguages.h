#pragma once

#include <array>
#include <string_view>

namespace kelvan {

// One row of the settings scene's language menu.
struct SettingsLanguage {
    std::string_view label;      // shown, and the row's name
    std::string_view code;       // the language code
    std::string_view buttonKey;  // the language button's label key
    float panelStart;            // the menu panel's position that puts this row under the button
};

// The six languages in menu order.
const std::array<SettingsLanguage, 6>& SettingsLanguages();
// The row of that language code; the first (English) for any other code.
const SettingsLanguage& LanguageByCode(std::string_view code);

}  // namespace kelvan
