#include "backends/sdl/FfmpegVideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>

namespace backends {

namespace {

// Larger pictures than this are refused rather than allocated.
constexpr int kMaxSide = 8192;

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

FfmpegVideoDecoder::FfmpegVideoDecoder(Key) {}

FfmpegVideoDecoder::~FfmpegVideoDecoder() {
    sws_freeContext(scaler_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
}

std::unique_ptr<FfmpegVideoDecoder> FfmpegVideoDecoder::Open(const std::string& path,
                                                             std::string& error) {
    return Start(std::make_unique<FfmpegVideoDecoder>(Key{}), path.c_str(), error);
}

std::unique_ptr<FfmpegVideoDecoder> FfmpegVideoDecoder::Open(
    std::unique_ptr<platform::AssetStream> source, std::string& error) {
    auto decoder = std::make_unique<FfmpegVideoDecoder>(Key{});
    decoder->io_ = FfmpegAssetIo::Create(std::move(source));
    decoder->format_ = decoder->io_ ? avformat_alloc_context() : nullptr;
    if (!decoder->format_) {
        error = decoder->io_ ? "out of memory" : "no stream to read";
        return nullptr;
    }
    decoder->format_->pb = decoder->io_->context();
    return Start(std::move(decoder), "", error);
}

std::unique_ptr<FfmpegVideoDecoder> FfmpegVideoDecoder::Start(
    std::unique_ptr<FfmpegVideoDecoder> decoder, const char* url, std::string& error) {
    auto& d = *decoder;
    if (const int code = avformat_open_input(&d.format_, url, nullptr, nullptr); code < 0) {
        error = ErrorText(code);
        return nullptr;
    }
    if (const int code = avformat_find_stream_info(d.format_, nullptr); code < 0) {
        error = ErrorText(code);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    d.stream_ = av_find_best_stream(d.format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d.stream_ < 0 || !codec) {
        error = "no video stream";
        return nullptr;
    }
    AVStream* stream = d.format_->streams[d.stream_];
    d.codec_ = avcodec_alloc_context3(codec);
    d.frame_ = av_frame_alloc();
    d.packet_ = av_packet_alloc();
    if (!d.codec_ || !d.frame_ || !d.packet_) {
        error = "out of memory";
        return nullptr;
    }
    if (const int code = avcodec_parameters_to_context(d.codec_, stream->codecpar); code < 0) {
        error = ErrorText(code);
        return nullptr;
    }
    if (const int code = avcodec_open2(d.codec_, codec, nullptr); code < 0) {
        error = ErrorText(code);
        return nullptr;
    }
    const double rate = av_q2d(av_guess_frame_rate(d.format_, stream, nullptr));
    if (rate > 0.0 && std::isfinite(rate)) d.frameRate_ = rate;
    return decoder;
}

bool FfmpegVideoDecoder::ReceiveFrame() {
    for (;;) {
        const int received = avcodec_receive_frame(codec_, frame_);
        if (received == 0) return true;
        if (received != AVERROR(EAGAIN) || draining_) return false;
        // Feed the decoder until it has something to give; a damaged packet is passed over.
        for (;;) {
            if (av_read_frame(format_, packet_) < 0) {
                avcodec_send_packet(codec_, nullptr);
                draining_ = true;
                break;
            }
            const bool ours = packet_->stream_index == stream_;
            const int sent = ours ? avcodec_send_packet(codec_, packet_) : -1;
            av_packet_unref(packet_);
            if (sent == 0) break;
        }
    }
}

bool FfmpegVideoDecoder::Convert(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    const int w = frame_->width;
    const int h = frame_->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    scaler_ = sws_getCachedContext(scaler_, w, h, static_cast<AVPixelFormat>(frame_->format), w, h,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, h, planes, strides);
    width = w;
    height = h;
    return true;
}

bool FfmpegVideoDecoder::DecodeNext(std::vector<std::uint8_t>* rgba, int& width, int& height) {
    if (!ReceiveFrame()) return false;
    const bool converted = !rgba || Convert(*rgba, width, height);
    av_frame_unref(frame_);
    return converted;
}

bool FfmpegVideoDecoder::Rewind() {
    if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(format_, -1, INT64_MIN, 0, 0, 0) < 0)
        return false;
    avcodec_flush_buffers(codec_);
    draining_ = false;
    return true;
}

std::uint64_t FfmpegVideoDecoder::CountFrames() {
    std::uint64_t count = 0;
    int width = 0;
    int height = 0;
    while (DecodeNext(nullptr, width, height))
        ++count;
    if (!Rewind()) return 0;
    return count;
}

}  // namespace backends
