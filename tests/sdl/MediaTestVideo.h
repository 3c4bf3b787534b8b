#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <string>

namespace sdltest {

// The grey level of frame i of a test video: far enough apart to tell frames by their pixels.
inline int GreyLevel(int frame) {
    return 30 + 20 * frame;
}

// Writes a tiny MPEG-4 video of frames grey pictures (frame i at GreyLevel(i)) at rate frames a
// second with libav's own encoder; false, with the reason, when it cannot.
inline bool WriteGreyVideo(const std::filesystem::path& path, int frames, int rate,
                           std::string& error) {
    constexpr int kSide = 32;
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, nullptr, path.c_str()) < 0 || !format) {
        error = "no muxer";
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = context && stream && frame && packet;
    if (ok) {
        context->width = kSide;
        context->height = kSide;
        context->pix_fmt = AV_PIX_FMT_YUV420P;
        context->time_base = AVRational{1, rate};
        context->framerate = AVRational{rate, 1};
        context->gop_size = 1;
        context->max_b_frames = 0;
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * 2;
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        stream->time_base = context->time_base;
        ok = avcodec_open2(context, codec, nullptr) >= 0 &&
             avcodec_parameters_from_context(stream->codecpar, context) >= 0 &&
             avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
             avformat_write_header(format, nullptr) >= 0;
        if (!ok) error = "encoder or file could not be opened";
    } else {
        error = "no MPEG-4 encoder";
    }
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = kSide;
    frame->height = kSide;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    auto drain = [&] {
        while (avcodec_receive_packet(context, packet) == 0) {
            // Without a duration the MP4 edit list leaves out the last frame.
            packet->duration = 1;
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) ok = false;
        }
    };
    for (int i = 0; ok && i < frames; ++i) {
        ok = av_frame_make_writable(frame) >= 0;
        for (int y = 0; ok && y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x)
                frame->data[0][y * frame->linesize[0] + x] =
                    static_cast<std::uint8_t>(GreyLevel(i));
        }
        for (int plane = 1; ok && plane < 3; ++plane)
            for (int y = 0; y < kSide / 2; ++y)
                for (int x = 0; x < kSide / 2; ++x)
                    frame->data[plane][y * frame->linesize[plane] + x] = 128;
        frame->pts = i;
        ok = ok && avcodec_send_frame(context, frame) >= 0;
        if (ok) drain();
    }
    if (ok && avcodec_send_frame(context, nullptr) >= 0) drain();
    if (ok) ok = av_write_trailer(format) >= 0;
    if (format->pb) avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    avformat_free_context(format);
    if (!ok && error.empty()) error = "encoding failed";
    return ok;
}

}  // namespace sdltest
