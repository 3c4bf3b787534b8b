#include "backends/sdl/FfmpegVideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace backends {

FfmpegVideoPlayer::FfmpegVideoPlayer(Clock clock, const engine::Resources& resources,
                                     TextureId texture)
    : clock_(std::move(clock)), resources_(resources), texture_(texture) {}

void FfmpegVideoPlayer::SetClip(std::string_view resource) {
    resource_ = std::string(resource);
    failed_ = false;
    Unprepare();
}

void FfmpegVideoPlayer::Unprepare() {
    decoder_.reset();
    frameCount_ = 0;
    timeline_.Reset();
    rgba_.clear();
    decodedFrame_ = -1;
}

void FfmpegVideoPlayer::Prepare() {
    if (decoder_ || failed_) return;
    if (resource_.empty()) {
        engine::Debug::LogWarning(
            "VideoPlayer: Prepare without a clip; set one with SetClip first.");
        return;
    }
    auto source = resources_.Open(resource_, engine::ResourceKind::Video);
    std::string error = "no such file";
    std::unique_ptr<FfmpegVideoDecoder> decoder;
    std::uint64_t count = 0;
    if (source) decoder = FfmpegVideoDecoder::Open(std::move(source), error);
    if (decoder) {
        count = decoder->CountFrames();
        if (count == 0) error = "no frame could be decoded";
    }
    if (!decoder || count == 0) {
        engine::Debug::LogError("VideoPlayer: the video \"" + resource_ +
                                "\" could not be prepared (" + error + ").");
        failed_ = true;
        return;
    }
    frameCount_ = count;
    frameRate_ = decoder->FrameRate();
    timeline_.SetLength(frameCount_, frameRate_);
    decoder_ = std::move(decoder);
    decodedFrame_ = -1;
}

void FfmpegVideoPlayer::Play() {
    if (timeline_.IsIdle()) Prepare();
    if (!decoder_) return;
    const double now = clock_();
    timeline_.Play(now, now);
}

void FfmpegVideoPlayer::Pause() {
    timeline_.Pause(clock_());
}

void FfmpegVideoPlayer::Stop() {
    Unprepare();
}

bool FfmpegVideoPlayer::IsPlaying() const {
    return timeline_.IsPlaying(clock_());
}

void FfmpegVideoPlayer::SetLooping(bool looping) {
    timeline_.SetLooping(clock_(), looping);
}

void FfmpegVideoPlayer::SetPlaybackSpeed(float speed) {
    timeline_.SetSpeed(clock_(), speed);
}

std::int64_t FfmpegVideoPlayer::CurrentFrame() const {
    if (!decoder_) return -1;
    return timeline_.CurrentFrame(clock_());
}

const std::vector<std::uint8_t>& FfmpegVideoPlayer::FrameRGBA() {
    const std::int64_t target = CurrentFrame();
    if (target < 0 || !decoder_) {
        rgba_.clear();
        return rgba_;
    }
    if (target < decodedFrame_) {
        if (!decoder_->Rewind()) {
            engine::Debug::LogError("VideoPlayer: the video \"" + resource_ +
                                    "\" cannot go back to its start.");
            return rgba_;
        }
        decodedFrame_ = -1;
    }
    while (decodedFrame_ < target) {
        // Only the frame that is shown is converted.
        std::vector<std::uint8_t>* out = decodedFrame_ + 1 == target ? &rgba_ : nullptr;
        if (!decoder_->DecodeNext(out, width_, height_)) break;
        ++decodedFrame_;
    }
    return rgba_;
}

}  // namespace backends
