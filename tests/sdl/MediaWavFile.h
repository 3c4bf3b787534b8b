#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace sdltest {

// The layout of a PCM WAV file written for a test.
struct WavLayout {
    int frequency = 22050;
    int channels = 1;
    int bitsPerSample = 16;
    int frames = 11025;
};

// Writes a PCM WAV file of a quiet square wave with that layout.
inline void WriteWav(const std::filesystem::path& path, const WavLayout& layout) {
    const std::uint32_t blockAlign =
        static_cast<std::uint32_t>(layout.channels * layout.bitsPerSample / 8);
    const std::uint32_t dataSize = blockAlign * static_cast<std::uint32_t>(layout.frames);
    std::string bytes;
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    auto tag = [&bytes](const char* text) { bytes.append(text, 4); };
    tag("RIFF");
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(static_cast<std::uint32_t>(layout.channels), 2);
    put(static_cast<std::uint32_t>(layout.frequency), 4);
    put(static_cast<std::uint32_t>(layout.frequency) * blockAlign, 4);
    put(blockAlign, 2);
    put(static_cast<std::uint32_t>(layout.bitsPerSample), 2);
    tag("data");
    put(dataSize, 4);
    for (int frame = 0; frame < layout.frames; ++frame) {
        const bool high = (frame / 50) % 2 == 0;
        for (int channel = 0; channel < layout.channels; ++channel) {
            if (layout.bitsPerSample == 8)
                put(high ? 0xa0 : 0x60, 1);
            else
                put(high ? 0x1000 : 0xf000, 2);
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace sdltest
