#pragma once

#include <string>
#include <string_view>

#include "audio/AudioIds.h"

namespace kelvan {

// The resource a clip is loaded from when the interface speaks languageCode ("french", ...):
// voice lines come in French, German, Italian and Spanish recordings and in English for every
// other language; the other clips are the same in every language. Empty for an unknown clip.
std::string AudioResource(AUDIO clip, std::string_view languageCode);

}  // namespace kelvan
