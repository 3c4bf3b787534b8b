#include "protocol/AudioPlaylist.h"

#include <array>

namespace kelvan {

namespace {

constexpr std::array<std::string_view, AUDIO_PLAYLIST_COUNT> kNames{
#define KELVAN_AUDIO_PLAYLIST(name) #name,
#include "protocol/AudioPlaylistList.inc"
#undef KELVAN_AUDIO_PLAYLIST
};

}  // namespace

std::optional<std::string_view> AudioPlaylistName(std::uint8_t id) {
    if (id >= kNames.size()) return std::nullopt;
    return kNames[id];
}

}  // namespace kelvan
