#pragma once

#include <cstdint>
#include <string>

namespace kelvan {

// One video of a listing: its title, thumbnail address and picture, id and place.
struct VideoData {
    std::uint64_t Text2D = 0;  // the thumbnail's picture texture; 0 until downloaded
    std::string Title;
    std::string Thumbnail;  // the thumbnail's address
    std::string Id;
    int Index = 0;

    // Orders by Index; an absent record sorts before a present one.
    static int Compare(const VideoData* lhs, const VideoData* rhs) {
        if (!lhs || !rhs) return (lhs ? 1 : 0) - (rhs ? 1 : 0);
        return lhs->Index < rhs->Index ? -1 : (lhs->Index > rhs->Index ? 1 : 0);
    }
};

}  // namespace kelvan
