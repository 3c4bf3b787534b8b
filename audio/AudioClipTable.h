#pragma once

#include <span>
#include <string_view>

#include "audio/AudioIds.h"

namespace kelvan {

// One clip of the app: its id, its name, its resource (English for voice lines) and, for a voice
// line, how its translated resources are named.
struct AudioClipEntry {
    AUDIO id;
    std::string_view name;
    std::string_view resource;
    // Voice lines only: the two-digit number and the infix of the translated file names.
    std::string_view voNumber;
    std::string_view voInfix;
    // The French recording of this line has no infix in its name.
    bool frenchWithoutInfix;
};

// Every clip, in id order (entry i has id i).
std::span<const AudioClipEntry> AudioClipTable();

}  // namespace kelvan
