#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Picture.h"

namespace platform {

// One camera of the device.
struct CameraDevice {
    std::string name;
    bool isFrontFacing = false;
};

// The running picture of one camera. Main thread only; a backend that captures on a thread
// of its own hands its frames over behind this interface.
class CameraFeed {
  public:
    virtual ~CameraFeed() = default;

    virtual void Play() = 0;
    // Stops capturing; the last frame stays the latest one.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // The latest frame, or nullopt before the first one.
    virtual std::optional<Picture> LatestFrame() const = 0;
    // Changes whenever the latest frame does; -1 before the first one.
    virtual long long FrameNumber() const = 0;
};

// The device's cameras.
class Cameras {
  public:
    virtual ~Cameras() = default;

    virtual std::vector<CameraDevice> Devices() = 0;
    // A feed of the named camera asking for about width × height pixels; nullptr when it
    // cannot be opened.
    virtual std::unique_ptr<CameraFeed> Open(const std::string& name, int width, int height) = 0;
};

}  // namespace platform
