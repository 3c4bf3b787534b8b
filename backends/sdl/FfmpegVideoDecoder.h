#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/FfmpegAssetIo.h"
#include "platform/AssetReader.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace backends {

// Reads the pictures of a video file in order, as RGBA, with libavformat and libavcodec.
class FfmpegVideoDecoder {
    struct Key {
        explicit Key() = default;
    };

  public:
    // The decoder at the first frame of the file's video stream, or null with the reason.
    [[nodiscard]] static std::unique_ptr<FfmpegVideoDecoder> Open(const std::string& path,
                                                                  std::string& error);
    // The same over a resource's stream, which is read a piece at a time while it decodes.
    [[nodiscard]] static std::unique_ptr<FfmpegVideoDecoder> Open(
        std::unique_ptr<platform::AssetStream> source, std::string& error);
    explicit FfmpegVideoDecoder(Key);
    ~FfmpegVideoDecoder();
    FfmpegVideoDecoder(const FfmpegVideoDecoder&) = delete;
    FfmpegVideoDecoder& operator=(const FfmpegVideoDecoder&) = delete;

    // Frames a second from the stream's header; 30 when it gives none.
    double FrameRate() const { return frameRate_; }
    // Decodes the whole stream once, as many containers do not say, and goes back to the start.
    std::uint64_t CountFrames();
    // Back to the first frame; false when the file cannot seek.
    bool Rewind();
    // Decodes the next frame; converts it into rgba (4 bytes a pixel, rows top down) unless
    // rgba is null. False at the end of the stream.
    bool DecodeNext(std::vector<std::uint8_t>* rgba, int& width, int& height);

  private:
    static std::unique_ptr<FfmpegVideoDecoder> Start(std::unique_ptr<FfmpegVideoDecoder> decoder,
                                                     const char* url, std::string& error);
    bool ReceiveFrame();
    bool Convert(std::vector<std::uint8_t>& rgba, int& width, int& height);

    std::unique_ptr<FfmpegAssetIo> io_;  // the source when it is a stream, kept past format_
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    double frameRate_ = 30.0;
    bool draining_ = false;
};

}  // namespace backends
