#pragma once

#include <string_view>

namespace kelvan {

// The vertical resolution asked of the video-URL resolver.
enum class VideoQuality { UHD = 2160, HHD = 1440, THD = 1080, HD = 720, STD = 480, LOW = 360 };

// Which thumbnail size a listing takes, by its key in the answer.
struct ThumbQuality {
    enum class Quality { DEFAULT = 0, MEDIUM = 1, HIGH = 2, STANDARD = 3, MAXRES = 4 };
    Quality _quality = Quality::DEFAULT;

    std::string_view QualityStr() const {
        switch (_quality) {
            case Quality::MEDIUM:
                return "medium";
            case Quality::HIGH:
                return "high";
            case Quality::STANDARD:
                return "standard";
            case Quality::MAXRES:
                return "maxres";
            default:
                return "default";
        }
    }
};

}  // namespace kelvan
