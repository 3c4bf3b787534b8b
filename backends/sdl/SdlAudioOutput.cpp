#include "backends/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "backends/sdl/SdlBytes.h"
#include "engine/Log.h"

namespace backends {

namespace {

// The rate the app's clips are made at, so loading them needs no resampling.
constexpr int kFrequency = 48000;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;

int BytesPerSample(Uint16 format) {
    return static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
}

// Seconds of sound in len bytes of the given layout; 0 for a layout that makes no sense.
double Seconds(std::uint64_t len, int frequency, int channels, Uint16 format) {
    const int bytes = BytesPerSample(format);
    if (frequency <= 0 || channels <= 0 || bytes <= 0) return 0.0;
    return static_cast<double>(len) / (static_cast<double>(frequency) * channels * bytes);
}

// Whether the bytes start like a sound file the mixer decodes slowly (Ogg, FLAC, MP3), which is
// then left to the decoder thread; WAV files are read at once.
enum class FileKind { Wav, Compressed, Unknown };

FileKind KindOf(const std::vector<std::uint8_t>& file) {
    const std::string_view bytes(reinterpret_cast<const char*>(file.data()),
                                 std::min<std::size_t>(file.size(), 12));
    if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WAVE")
        return FileKind::Wav;
    if (bytes.starts_with("OggS") || bytes.starts_with("fLaC") || bytes.starts_with("ID3"))
        return FileKind::Compressed;
    if (bytes.size() >= 2 && file[0] == 0xFF && (file[1] & 0xE0) == 0xE0)
        return FileKind::Compressed;
    return FileKind::Unknown;
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(const engine::Resources& resources) : resources_(resources) {
    subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    deviceOpen_ = subsystemStarted_ &&
                  Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) == 0;
    if (!deviceOpen_) {
        engine::Debug::LogWarning(std::string("Audio: no sound device (") + SDL_GetError() +
                                  "); the app stays silent.");
        return;
    }
    decoder_ = std::make_unique<SdlClipDecoder>();
    channelCount_ = Mix_AllocateChannels(0);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    for (int channel = channelCount_ - 1; channel >= 0; --channel)
        freeChannels_.push_back(channel);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        // Chunks must go before the mixer that owns their format.
        decoder_.reset();
        clips_.clear();
        Mix_CloseAudio();
    }
    clips_.clear();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<int> SdlAudioOutput::Channel(SourceId source) const {
    const auto it = sources_.find(source);
    if (it == sources_.end()) return std::nullopt;
    return it->second.channel;
}

void SdlAudioOutput::SetChunk(Clip& clip, SdlClipDecoder::Chunk chunk) const {
    clip.chunk = std::move(chunk);
    clip.length = 0.0;
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (clip.chunk && Mix_QuerySpec(&frequency, &format, &channels) != 0)
        clip.length = Seconds(clip.chunk->alen, frequency, channels, format);
}

std::optional<SdlAudioOutput::Clip> SdlAudioOutput::LoadChunk(
    const std::vector<std::uint8_t>& bytes) {
    Clip clip;
    if (deviceOpen_) {
        const FileKind kind = KindOf(bytes);
        if (kind == FileKind::Compressed) {
            clip.decoding = true;
            return clip;
        }
        if (kind == FileKind::Unknown) {
            Mix_SetError("not a sound file");
            return std::nullopt;
        }
        SdlClipDecoder::Chunk chunk(Mix_LoadWAV_RW(RWFromBytes(bytes), 1));
        if (!chunk) return std::nullopt;
        SetChunk(clip, std::move(chunk));
        return clip;
    }
    // Without a mixer only SDL's own WAV reader is at hand; other formats keep length 0.
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_RWops* source = RWFromBytes(bytes);
        source && SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length)) {
        clip.length = Seconds(length, spec.freq, spec.channels, spec.format);
        SDL_FreeWAV(buffer);
    }
    return clip;
}

SdlAudioOutput::ClipId SdlAudioOutput::LoadClip(std::string_view resource, std::string_view name) {
    if (const auto it = clipIds_.find(resource); it != clipIds_.end()) return it->second;
    auto bytes = resources_.LoadBytes(resource, engine::ResourceKind::Audio);
    std::optional<Clip> clip;
    if (bytes) clip = LoadChunk(*bytes);
    if (!clip) {
        engine::Debug::LogError("Audio: the clip \"" + std::string(resource) +
                                "\" could not be loaded" +
                                (bytes ? std::string(" (") + Mix_GetError() + ")." : "."));
        return 0;
    }
    clip->resource = std::string(resource);
    clip->name = std::string(name);
    const ClipId id = ++lastClip_;
    if (clip->decoding) decoder_->Queue(id, std::move(*bytes));
    clips_.emplace(id, std::move(*clip));
    clipIds_.emplace(std::string(resource), id);
    return id;
}

const SdlAudioOutput::Clip* SdlAudioOutput::Ready(ClipId id) const {
    const auto it = clips_.find(id);
    if (it == clips_.end()) return nullptr;
    Clip& clip = it->second;
    if (clip.decoding) {
        clip.decoding = false;
        std::string message;
        SetChunk(clip, decoder_->Take(id, message));
        if (!clip.chunk)
            engine::Debug::LogError("Audio: the clip \"" + clip.resource +
                                    "\" could not be loaded (" + message + ").");
    }
    return &clip;
}

double SdlAudioOutput::ClipLength(ClipId clip) const {
    const Clip* ready = Ready(clip);
    return ready ? ready->length : 0.0;
}

SdlAudioOutput::SourceId SdlAudioOutput::CreateSource(std::string_view label) {
    Source source;
    source.label = std::string(label);
    if (deviceOpen_) {
        if (freeChannels_.empty()) {
            // Grow in steps so a scene full of sources does not reallocate the mixer each time.
            const int grown = Mix_AllocateChannels(std::max(8, channelCount_ * 2));
            for (int channel = grown - 1; channel >= channelCount_; --channel)
                freeChannels_.push_back(channel);
            channelCount_ = grown;
        }
        if (freeChannels_.empty()) {
            engine::Debug::LogError("Audio: no mixer channel left for \"" + source.label + "\".");
            return 0;
        }
        source.channel = freeChannels_.back();
        freeChannels_.pop_back();
        ApplyVolume(source);
    }
    const SourceId id = ++lastSource_;
    sources_.emplace(id, std::move(source));
    return id;
}

void SdlAudioOutput::DestroySource(SourceId source) {
    const auto it = sources_.find(source);
    if (it == sources_.end()) return;
    if (deviceOpen_) {
        Mix_HaltChannel(it->second.channel);
        freeChannels_.push_back(it->second.channel);
    }
    sources_.erase(it);
}

SdlAudioOutput::Source* SdlAudioOutput::Find(SourceId source) {
    const auto it = sources_.find(source);
    return it == sources_.end() ? nullptr : &it->second;
}

void SdlAudioOutput::ApplyVolume(const Source& source) const {
    if (!deviceOpen_) return;
    const int volume =
        source.mute ? 0 : static_cast<int>(std::lround(source.volume * MIX_MAX_VOLUME));
    Mix_Volume(source.channel, volume);
}

void SdlAudioOutput::Play(SourceId source, ClipId clip, bool loop) {
    Source* state = Find(source);
    const Clip* ready = state ? Ready(clip) : nullptr;
    if (!ready) return;
    state->clip = clip;
    state->loop = loop;
    state->startTicks = SDL_GetTicks64();
    if (!deviceOpen_ || !ready->chunk) return;
    if (Mix_PlayChannel(state->channel, ready->chunk.get(), loop ? -1 : 0) < 0)
        engine::Debug::LogError("Audio: \"" + ready->name + "\" could not be played on \"" +
                                state->label + "\" (" + Mix_GetError() + ").");
}

void SdlAudioOutput::Stop(SourceId source) {
    if (Source* state = Find(source); state && deviceOpen_) Mix_HaltChannel(state->channel);
}

void SdlAudioOutput::SetLoop(SourceId source, bool loop) {
    Source* state = Find(source);
    if (!state || state->loop == loop) return;
    state->loop = loop;
    if (!deviceOpen_ || !Mix_Playing(state->channel)) return;
    if (loop) {
        // The mixer cannot extend a single pass: looping starts with the source's next Play.
        return;
    }
    // The mixer cannot change a playing channel's loop count, so the pass under way is cut
    // where it ends.
    const double length = ClipLength(state->clip);
    if (length <= 0.0) {
        Mix_HaltChannel(state->channel);
        return;
    }
    const double elapsed = static_cast<double>(SDL_GetTicks64() - state->startTicks) / 1000.0;
    const double remaining = length - std::fmod(elapsed, length);
    Mix_ExpireChannel(state->channel, std::max(1, static_cast<int>(std::lround(remaining * 1000))));
}

void SdlAudioOutput::SetVolume(SourceId source, float volume) {
    Source* state = Find(source);
    if (!state) return;
    state->volume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    ApplyVolume(*state);
}

void SdlAudioOutput::SetMute(SourceId source, bool mute) {
    Source* state = Find(source);
    if (!state) return;
    state->mute = mute;
    ApplyVolume(*state);
}

bool SdlAudioOutput::IsPlaying(SourceId source) const {
    const auto it = sources_.find(source);
    return deviceOpen_ && it != sources_.end() && Mix_Playing(it->second.channel) != 0;
}

}  // namespace backends
