#pragma once

#include <functional>
#include <string>

namespace platform {

// Plays a stream address full screen on black, scaled to fit with the playback controls.
class FullScreenMoviePlayer {
  public:
    virtual ~FullScreenMoviePlayer() = default;

    // Starts playing; finished runs on the main thread when the person has returned, with
    // the error's text when the movie could not be played (empty when it played).
    virtual void Play(const std::string& address,
                      std::function<void(const std::string& error)> finished) = 0;
};

}  // namespace platform
