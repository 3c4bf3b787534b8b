#include "backends/sdl/FfmpegAssetIo.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cstdint>
#include <cstdio>
#include <limits>

namespace backends {

namespace {

// libav's reads come in pieces of this size.
constexpr int kBufferSize = 64 * 1024;

int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
    auto& stream = *static_cast<platform::AssetStream*>(opaque);
    if (size <= 0) return AVERROR(EINVAL);
    const std::size_t got = stream.Read({buffer, static_cast<std::size_t>(size)});
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

std::int64_t SeekTo(void* opaque, std::int64_t offset, int whence) {
    auto& stream = *static_cast<platform::AssetStream*>(opaque);
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const std::uint64_t size = stream.Size();
    if (size > kMax) return AVERROR(EINVAL);
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return static_cast<std::int64_t>(size);
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = static_cast<std::int64_t>(stream.Tell());
            break;
        case SEEK_END:
            base = static_cast<std::int64_t>(size);
            break;
        default:
            return AVERROR(EINVAL);
    }
    // base is at most the size, so only a huge offset could overflow.
    if (offset > std::numeric_limits<std::int64_t>::max() - base) return AVERROR(EINVAL);
    const std::int64_t target = base + offset;
    if (target < 0 || !stream.Seek(static_cast<std::uint64_t>(target))) return AVERROR(EINVAL);
    return target;
}

}  // namespace

std::unique_ptr<FfmpegAssetIo> FfmpegAssetIo::Create(
    std::unique_ptr<platform::AssetStream> stream) {
    if (!stream) return nullptr;
    auto io = std::make_unique<FfmpegAssetIo>(Key{}, std::move(stream));
    return io->context_ ? std::move(io) : nullptr;
}

FfmpegAssetIo::FfmpegAssetIo(Key, std::unique_ptr<platform::AssetStream> stream)
    : stream_(std::move(stream)) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer) return;
    context_ =
        avio_alloc_context(buffer, kBufferSize, 0, stream_.get(), ReadPacket, nullptr, SeekTo);
    if (!context_) av_free(buffer);
}

FfmpegAssetIo::~FfmpegAssetIo() {
    if (!context_) return;
    // libav may have swapped the buffer for one of its own.
    av_freep(&context_->buffer);
    avio_context_free(&context_);
}

}  // namespace backends
