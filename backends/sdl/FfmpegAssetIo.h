#pragma once

#include <memory>

#include "platform/AssetReader.h"

struct AVIOContext;

namespace backends {

// libavformat's reads and seeks served by a resource's stream, so a video is read a piece at
// a time from wherever the platform keeps it instead of from a file path.
class FfmpegAssetIo {
    struct Key {
        explicit Key() = default;
    };

  public:
    // nullptr when the stream is null or libav has no memory for its buffer.
    static std::unique_ptr<FfmpegAssetIo> Create(std::unique_ptr<platform::AssetStream> stream);
    FfmpegAssetIo(Key, std::unique_ptr<platform::AssetStream> stream);
    ~FfmpegAssetIo();
    FfmpegAssetIo(const FfmpegAssetIo&) = delete;
    FfmpegAssetIo& operator=(const FfmpegAssetIo&) = delete;

    // For AVFormatContext::pb; it must be closed before this goes.
    AVIOContext* context() const { return context_; }

  private:
    std::unique_ptr<platform::AssetStream> stream_;
    AVIOContext* context_ = nullptr;
};

}  // namespace backends
