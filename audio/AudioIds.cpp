#include "audio/AudioIds.h"

#include "audio/AudioClipTable.h"

namespace kelvan {

std::string_view AudioName(AUDIO clip) {
    return IsValid(clip) ? AudioClipTable()[static_cast<int>(clip)].name
                         : std::string_view("UNKNOWN");
}

std::string_view ChannelName(CHANNEL channel) {
    switch (channel) {
        case CHANNEL::MUSIC:
            return "MUSIC";
        case CHANNEL::MUSIC_LAUNCH:
            return "MUSIC_LAUNCH";
        case CHANNEL::SFX:
            return "SFX";
        case CHANNEL::SFX_LOOP:
            return "SFX_LOOP";
        case CHANNEL::VO:
            return "VO";
    }
    return "UNKNOWN";
}

}  // namespace kelvan
