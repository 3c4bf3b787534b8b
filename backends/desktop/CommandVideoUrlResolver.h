#pragma once

#include <chrono>
#include <string>

#include "platform/VideoUrlResolver.h"

namespace backends {

// Resolves a video id by running a command named in a setting, with the id and the wanted
// vertical resolution as its two arguments (an argument vector, never a shell), within a time
// limit; the first line it prints is the stream address. With no command set it resolves
// nothing.
class CommandVideoUrlResolver : public platform::VideoUrlResolver {
  public:
    CommandVideoUrlResolver(std::string command, std::chrono::milliseconds timeLimit)
        : command_(std::move(command)), timeLimit_(timeLimit) {}

    std::optional<std::string> Resolve(const std::string& videoId, int verticalResolution) override;

  private:
    std::string command_;
    std::chrono::milliseconds timeLimit_;
};

}  // namespace backends
