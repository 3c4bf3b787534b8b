#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/common/PlaybackTimeline.h"
#include "backends/sdl/FfmpegVideoDecoder.h"
#include "engine/Resources.h"
#include "platform/VideoPlayer.h"

namespace backends {

// A video player that decodes the resource's file with libav and runs through its frames at the
// file's frame rate on the given clock (the engine's game time). The picture is handed to the
// renderer as RGBA pixels; the sound routing is kept for the app, which plays the voice track
// on the target source itself (the file's own sound is not played).
class FfmpegVideoPlayer : public RoutedVideoPlayer {
  public:
    using Clock = std::function<double()>;

    FfmpegVideoPlayer(Clock clock, const engine::Resources& resources, TextureId texture);

    void SetClip(std::string_view resource) override;
    // Opens the file and counts its frames at once; a file that cannot be read is logged and the
    // player stays unprepared until the next SetClip.
    void Prepare() override;
    bool IsPrepared() const override { return decoder_ != nullptr; }
    void Play() override;
    void Pause() override;
    void Stop() override;
    bool IsPlaying() const override;
    void SetLooping(bool looping) override;
    void SetPlaybackSpeed(float speed) override;
    std::int64_t CurrentFrame() const override;
    std::uint64_t FrameCount() const override { return IsPrepared() ? frameCount_ : 0; }
    double FrameRate() const override { return IsPrepared() ? frameRate_ : 0.0; }
    TextureId Texture() const override { return IsPrepared() ? texture_ : 0; }

    // The current frame's pixels, 4 bytes a pixel, rows top down; empty before the first frame.
    // Decodes up to the current frame when the clock has moved on.
    const std::vector<std::uint8_t>& FrameRGBA();
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    void Unprepare();

    Clock clock_;
    const engine::Resources& resources_;
    TextureId texture_;
    std::string resource_;
    bool failed_ = false;
    std::unique_ptr<FfmpegVideoDecoder> decoder_;
    std::uint64_t frameCount_ = 0;
    double frameRate_ = 30.0;
    PlaybackTimeline timeline_;
    std::vector<std::uint8_t> rgba_;
    std::int64_t decodedFrame_ = -1;  // the frame rgba_ holds
    int width_ = 0;
    int height_ = 0;
};

}  // namespace backends
