#pragma once

#include <optional>
#include <string>

namespace platform {

// Turns a video service's video id into a stream address a video player can open.
class VideoUrlResolver {
  public:
    virtual ~VideoUrlResolver() = default;

    // Blocks, so it runs on a worker thread; safe from any thread. Nothing when the video
    // cannot be resolved.
    virtual std::optional<std::string> Resolve(const std::string& videoId,
                                               int verticalResolution) = 0;
};

}  // namespace platform
