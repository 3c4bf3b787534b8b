#pragma once

#include "platform/VideoStreams.h"

namespace backends {

// Network video streams decoded with libavformat and libavcodec on a thread of each stream's
// own, at the stream's frame rate. Only https:// addresses, and http:// to this machine.
class FfmpegVideoStreams : public platform::VideoStreams {
  public:
    std::unique_ptr<platform::VideoStream> Open(const std::string& address) override;
};

}  // namespace backends
