#pragma once

#include <string>

#include "engine/GameObject.h"

namespace kelvan {

// Puts the string-table entry `key` on a label, localized now and again when the language
// changes; a missing label is left alone.
void ShowStringKey(engine::GameObject* label, const std::string& key);

}  // namespace kelvan
