#pragma once

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/FfmpegVideoDecoder.h"

namespace screenshots {

// The mean colour of each cell of a picture cut into kCells × kCells, to compare a drawn video
// with its file's frame whatever the scaling.
struct CellMeans {
    static constexpr int kCells = 4;
    std::array<std::array<int, 3>, kCells * kCells> rgb{};
};

// Cell means of 0xRRGGBB pixels, rows top down.
inline CellMeans MeansOf(const std::vector<Uint32>& pixels, int width, int height) {
    CellMeans means;
    std::array<std::array<long, 4>, CellMeans::kCells * CellMeans::kCells> sums{};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Uint32 p = pixels[static_cast<std::size_t>(y) * width + x];
            auto& cell = sums[(y * CellMeans::kCells / height) * CellMeans::kCells +
                              x * CellMeans::kCells / width];
            cell[0] += (p >> 16) & 0xFF;
            cell[1] += (p >> 8) & 0xFF;
            cell[2] += p & 0xFF;
            ++cell[3];
        }
    for (std::size_t i = 0; i < sums.size(); ++i)
        for (int c = 0; c < 3; ++c)
            means.rgb[i][c] = sums[i][3] ? static_cast<int>(sums[i][c] / sums[i][3]) : 0;
    return means;
}

// The frame of the video shown at this many seconds into it, as 0xRRGGBB pixels, rows top
// down; empty when it cannot be read. The source is a file path or a resource's stream.
template <typename Source>
std::vector<Uint32> DecodeFrameAt(Source source, double seconds, int& width, int& height) {
    std::string error;
    auto decoder = backends::FfmpegVideoDecoder::Open(std::move(source), error);
    if (!decoder) return {};
    const auto index = static_cast<std::int64_t>(std::floor(seconds * decoder->FrameRate() + 1e-6));
    std::vector<std::uint8_t> rgba;
    for (std::int64_t i = 0; i <= index; ++i)
        if (!decoder->DecodeNext(i == index ? &rgba : nullptr, width, height)) return {};
    std::vector<Uint32> pixels(rgba.size() / 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (Uint32{rgba[i * 4]} << 16) | (Uint32{rgba[i * 4 + 1]} << 8) | rgba[i * 4 + 2];
    return pixels;
}

// The cell means of the video file's frames shown from one time to another (seconds).
inline std::vector<CellMeans> MeansOfFramesBetween(const std::filesystem::path& file, double from,
                                                   double to) {
    std::string error;
    auto decoder = backends::FfmpegVideoDecoder::Open(file.string(), error);
    if (!decoder) return {};
    const auto first = static_cast<std::int64_t>(std::floor(from * decoder->FrameRate()));
    const auto last = static_cast<std::int64_t>(std::ceil(to * decoder->FrameRate()));
    std::vector<CellMeans> means;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    for (std::int64_t i = 0; i <= last; ++i) {
        if (!decoder->DecodeNext(i >= first ? &rgba : nullptr, width, height)) break;
        if (i < first) continue;
        std::vector<Uint32> pixels(rgba.size() / 4);
        for (std::size_t p = 0; p < pixels.size(); ++p)
            pixels[p] =
                (Uint32{rgba[p * 4]} << 16) | (Uint32{rgba[p * 4 + 1]} << 8) | rgba[p * 4 + 2];
        means.push_back(MeansOf(pixels, width, height));
    }
    return means;
}

// Whether every cell's colour is within step of the other's in each channel.
inline bool SameCells(const CellMeans& a, const CellMeans& b, int step) {
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(a.rgb[i][c] - b.rgb[i][c]) > step) return false;
    return true;
}

}  // namespace screenshots
