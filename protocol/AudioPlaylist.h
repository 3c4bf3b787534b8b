#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvan {

// The toy's audio playlists (sound only); each value is the playlist's id.
enum class AudioPlaylist : std::uint8_t {
#define KELVAN_AUDIO_PLAYLIST(name) name,
#include "protocol/AudioPlaylistList.inc"
#undef KELVAN_AUDIO_PLAYLIST
};

inline constexpr std::size_t AUDIO_PLAYLIST_COUNT = 0
#define KELVAN_AUDIO_PLAYLIST(name) +1
#include "protocol/AudioPlaylistList.inc"
#undef KELVAN_AUDIO_PLAYLIST
    ;

constexpr std::uint8_t Id(AudioPlaylist playlist) {
    return static_cast<std::uint8_t>(playlist);
}

// The playlist's enumerator name, or nothing for an id past the last playlist.
std::optional<std::string_view> AudioPlaylistName(std::uint8_t id);

}  // namespace kelvan
