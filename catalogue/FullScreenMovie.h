#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "platform/VideoStreams.h"

namespace engine {
class Engine;
class Image;
}  // namespace engine

namespace kelvan {

// Plays a stream full screen on black, scaled to fit with its shape kept, with a pause button
// and a close button, over whatever scene is showing; when it ends, fails or is closed, it
// goes away and reports the error's text (empty when it played).
class FullScreenMovie : public engine::Component {
  public:
    using Finished = std::function<void(const std::string& error)>;

    // Shows the movie; its canvas is named "FullScreenMovieCanvas".
    static FullScreenMovie& Show(engine::Engine& engine,
                                 std::unique_ptr<platform::VideoStream> stream, Finished finished);

    void OnCloseButtonClicked();
    void OnPauseButtonClicked();
    bool isPaused() const { return paused_; }

  protected:
    void Update(float deltaTime) override;
    void OnDestroy() override;

  private:
    void Finish(const std::string& error);

    std::unique_ptr<platform::VideoStream> stream_;
    Finished finished_;
    engine::Image* picture_ = nullptr;
    std::uint64_t texture_ = 0;
    bool paused_ = false;
    bool done_ = false;
};

}  // namespace kelvan
