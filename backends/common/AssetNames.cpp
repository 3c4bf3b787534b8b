#include "backends/common/AssetNames.h"

#include <algorithm>
#include <array>

namespace backends {

std::span<const std::string_view> AssetExtensions(platform::AssetKind kind) {
    static constexpr std::array<std::string_view, 3> sprite{".png", ".jpg", ".svg"};
    static constexpr std::array<std::string_view, 3> text{".txt", ".json", ".csv"};
    static constexpr std::array<std::string_view, 4> audio{".ogg", ".wav", ".flac", ".mp3"};
    static constexpr std::array<std::string_view, 3> video{".webm", ".mp4", ".ogv"};
    static constexpr std::array<std::string_view, 2> font{".ttf", ".otf"};
    static constexpr std::array<std::string_view, 15> any{".png",  ".jpg", ".svg", ".txt",  ".json",
                                                          ".csv",  ".ogg", ".wav", ".flac", ".mp3",
                                                          ".webm", ".mp4", ".ogv", ".ttf",  ".otf"};
    switch (kind) {
        case platform::AssetKind::Sprite:
            return sprite;
        case platform::AssetKind::Text:
            return text;
        case platform::AssetKind::Audio:
            return audio;
        case platform::AssetKind::Video:
            return video;
        case platform::AssetKind::Font:
            return font;
        case platform::AssetKind::Any:
            return any;
    }
    return any;
}

bool IsPlainAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace backends
