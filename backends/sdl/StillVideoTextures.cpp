#include "backends/sdl/StillVideoTextures.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace backends {

std::int64_t StillVideoTextures::Version(std::uint64_t id) const {
    const auto position = id == 0 ? std::nullopt : lookup_(id);
    return position ? position->frame : -1;
}

SDL_Texture* StillVideoTextures::Texture(std::uint64_t id) {
    const auto position = id == 0 ? std::nullopt : lookup_(id);
    if (!position || position->frame < 0) {
        entries_.erase(id);
        return nullptr;
    }
    Entry& entry = entries_[id];
    if (entry.clip != position->clip) {
        entry = Entry{};
        entry.clip = position->clip;
    }
    if (entry.failed) return nullptr;
    if (!entry.decoder) {
        std::string error = "no such file";
        if (auto stream = resources_.Open(entry.clip, engine::ResourceKind::Video))
            entry.decoder = FfmpegVideoDecoder::Open(std::move(stream), error);
        if (!entry.decoder) {
            engine::Debug::LogWarning("Screenshot: no picture of the video \"" + entry.clip +
                                      "\" (" + error + ").");
            entry.failed = true;
            return nullptr;
        }
    }
    // The player keeps its own time, at its own rate; the file's frame of that time is shown.
    const double seconds = position->frameRate > 0.0
                               ? static_cast<double>(position->frame) / position->frameRate
                               : 0.0;
    const auto frame =
        static_cast<std::int64_t>(std::floor(seconds * entry.decoder->FrameRate() + 1e-6));
    if (frame != entry.shown) {
        ShowFrame(entry, frame);
        entry.shown = frame;
    }
    return entry.texture.get();
}

bool StillVideoTextures::ShowFrame(Entry& entry, std::int64_t frame) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Decodes on to the frame; false at the file's end before it.
    const auto decodeTo = [&](std::int64_t target) {
        if (target <= entry.decoded) {
            if (!entry.decoder->Rewind()) return false;
            entry.decoded = -1;
        }
        while (entry.decoded < target) {
            std::vector<std::uint8_t>* out = entry.decoded + 1 == target ? &rgba : nullptr;
            if (!entry.decoder->DecodeNext(out, width, height)) return false;
            ++entry.decoded;
        }
        return true;
    };
    // Past the file's end, its last frame stays.
    if (!decodeTo(frame) && (entry.decoded < 0 || !decodeTo(entry.decoded))) return false;
    if (rgba.empty()) return false;
    entry.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, width, height));
    if (!entry.texture) return false;
    SDL_UpdateTexture(entry.texture.get(), nullptr, rgba.data(), width * 4);
    return true;
}

}  // namespace backends
