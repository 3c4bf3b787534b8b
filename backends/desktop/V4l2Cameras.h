#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/Cameras.h"

namespace backends {

// The machine's video-capture devices through Video4Linux2 (/dev/video0 to /dev/video63).
// A desktop camera faces the person in front of the screen, so each counts as front-facing.
// Frames are captured as YUYV on a thread of the feed's own and handed over as RGBA.
class V4l2Cameras : public platform::Cameras {
  public:
    // Devices are looked for as this prefix followed by 0, 1, … (a test points it elsewhere).
    explicit V4l2Cameras(std::string devicePrefix = "/dev/video")
        : devicePrefix_(std::move(devicePrefix)) {}

    std::vector<platform::CameraDevice> Devices() override;
    std::unique_ptr<platform::CameraFeed> Open(const std::string& name, int width,
                                               int height) override;

  private:
    std::string devicePrefix_;
    std::map<std::string, std::string> paths_;  // device name to its /dev path
};

// Turns YUYV (4:2:2) pixels into RGBA; the picture is invalid when the bytes are too few.
platform::Picture YuyvToRgba(const unsigned char* yuyv, std::size_t size, int width, int height,
                             int bytesPerLine);

}  // namespace backends
