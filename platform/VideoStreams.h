#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Picture.h"

namespace platform {

// One network video being decoded in the background at its own pace. Main thread only; the
// decoding thread behind it hands its frames over.
class VideoStream {
  public:
    virtual ~VideoStream() = default;

    // The newest frame not taken yet, or nullopt when none came since the last call.
    virtual std::optional<Picture> TakeFrame() = 0;
    // Whether the stream has played to its end or failed (then Error says why).
    virtual bool Ended() const = 0;
    virtual std::string Error() const = 0;
    virtual void SetPaused(bool paused) = 0;
};

// Opens stream addresses with the platform's video decoder.
class VideoStreams {
  public:
    virtual ~VideoStreams() = default;

    // The stream, already decoding; one that cannot be opened ends at once with its error.
    virtual std::unique_ptr<VideoStream> Open(const std::string& address) = 0;
};

}  // namespace platform
