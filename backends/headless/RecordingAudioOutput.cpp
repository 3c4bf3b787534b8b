#include "backends/headless/RecordingAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"

namespace backends {

namespace {

const char* ActionName(AudioAction action) {
    switch (action) {
        case AudioAction::Play:
            return "play";
        case AudioAction::Loop:
            return "loop";
        case AudioAction::Stop:
            return "stop";
    }
    return "unknown";
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

std::string AudioTraceLine(const AudioCall& call) {
    char time[48];
    std::snprintf(time, sizeof time, "%.3f", std::isfinite(call.time) ? call.time : 0.0);
    std::string line = "{\"t\":";
    line += time;
    line += ",\"audio\":\"";
    line += ActionName(call.action);
    line += "\",\"channel\":";
    AppendJsonString(line, call.channel);
    if (call.action != AudioAction::Stop) {
        line += ",\"clip\":";
        AppendJsonString(line, call.clip);
        line += ",\"resource\":";
        AppendJsonString(line, call.resource);
    }
    line += '}';
    return line;
}

RecordingAudioOutput::RecordingAudioOutput(Clock clock, double defaultClipLength)
    : clock_(std::move(clock)), defaultClipLength_(std::max(0.0, defaultClipLength)) {}

void RecordingAudioOutput::SetClipLength(std::string_view resource, double seconds) {
    lengths_[std::string(resource)] = seconds >= 0.0 ? seconds : 0.0;
}

void RecordingAudioOutput::FailToLoad(std::string_view resource) {
    failing_.emplace(resource);
}

RecordingAudioOutput::ClipId RecordingAudioOutput::LoadClip(std::string_view resource,
                                                            std::string_view name) {
    loads_.emplace_back(resource);
    if (resource.empty() || failing_.contains(resource)) {
        engine::Debug::LogError("Audio: the clip \"" + std::string(resource) +
                                "\" could not be loaded.");
        return 0;
    }
    auto key = std::make_pair(std::string(resource), std::string(name));
    if (auto it = clipIds_.find(key); it != clipIds_.end()) return it->second;
    const ClipId id = ++lastClip_;
    clips_[id] = Clip{key.first, key.second};
    clipIds_.emplace(std::move(key), id);
    return id;
}

double RecordingAudioOutput::ClipLength(ClipId clip) const {
    const auto it = clips_.find(clip);
    if (it == clips_.end()) return 0.0;
    const auto length = lengths_.find(it->second.resource);
    return length == lengths_.end() ? defaultClipLength_ : length->second;
}

std::string RecordingAudioOutput::ClipResource(ClipId clip) const {
    const auto it = clips_.find(clip);
    return it == clips_.end() ? std::string() : it->second.resource;
}

std::string RecordingAudioOutput::ClipName(ClipId clip) const {
    const auto it = clips_.find(clip);
    return it == clips_.end() ? std::string() : it->second.name;
}

RecordingAudioOutput::SourceId RecordingAudioOutput::CreateSource(std::string_view label) {
    const SourceId id = ++lastSource_;
    sources_[id].label = std::string(label);
    return id;
}

void RecordingAudioOutput::DestroySource(SourceId source) {
    sources_.erase(source);
}

RecordingAudioOutput::SourceState* RecordingAudioOutput::Find(SourceId source) {
    const auto it = sources_.find(source);
    return it == sources_.end() ? nullptr : &it->second;
}

const RecordingAudioOutput::SourceState* RecordingAudioOutput::Source(SourceId source) const {
    const auto it = sources_.find(source);
    return it == sources_.end() ? nullptr : &it->second;
}

const RecordingAudioOutput::SourceState* RecordingAudioOutput::Source(
    std::string_view label) const {
    for (const auto& [id, state] : sources_)
        if (state.label == label) return &state;
    return nullptr;
}

bool RecordingAudioOutput::StillPlaying(const SourceState& state) const {
    if (!state.playing) return false;
    if (state.loop) return true;
    return clock_() < state.startTime + ClipLength(state.clip);
}

void RecordingAudioOutput::Record(AudioAction action, const SourceState& state) {
    AudioCall call{clock_(), action, state.label, {}, {}};
    if (action != AudioAction::Stop) {
        call.clip = ClipName(state.clip);
        call.resource = ClipResource(state.clip);
    }
    calls_.push_back(call);
    recorded.Raise(calls_.back());
}

void RecordingAudioOutput::Play(SourceId source, ClipId clip, bool loop) {
    SourceState* state = Find(source);
    if (!state || !clips_.contains(clip)) return;
    state->clip = clip;
    state->loop = loop;
    state->playing = true;
    state->startTime = clock_();
    Record(loop ? AudioAction::Loop : AudioAction::Play, *state);
}

void RecordingAudioOutput::Stop(SourceId source) {
    SourceState* state = Find(source);
    if (!state) return;
    state->playing = false;
    Record(AudioAction::Stop, *state);
}

void RecordingAudioOutput::SetLoop(SourceId source, bool loop) {
    SourceState* state = Find(source);
    if (!state || state->loop == loop) return;
    state->playing = StillPlaying(*state);
    if (state->playing && !loop) {
        // The pass under way is played to its end.
        const double length = ClipLength(state->clip);
        const double elapsed = clock_() - state->startTime;
        state->startTime += length > 0.0 ? std::floor(elapsed / length) * length : elapsed;
    }
    state->loop = loop;
}

void RecordingAudioOutput::SetVolume(SourceId source, float volume) {
    if (SourceState* state = Find(source))
        state->volume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

void RecordingAudioOutput::SetMute(SourceId source, bool mute) {
    if (SourceState* state = Find(source)) state->mute = mute;
}

bool RecordingAudioOutput::IsPlaying(SourceId source) const {
    const SourceState* state = Source(source);
    return state && StillPlaying(*state);
}

}  // namespace backends
