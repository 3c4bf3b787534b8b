#include "sim/SequencePlayers.h"

#include <algorithm>

#include "protocol/BLECodes.h"
#include "protocol/HLS.h"
#include "protocol/SequenceTimes.h"
#include "sim/Clock.h"

namespace sim {

namespace {

using kelvan::BLECodes::SequenceType;
using kelvan::BLECodes::StopSequenceBitOffset;

bool HasBit(std::uint8_t mask, StopSequenceBitOffset bit) {
    return (mask >> static_cast<int>(bit)) & 1;
}

// Playlists share the catalogue's ids; each lasts as long as the audio of that entry.
bool InCatalogue(std::uint16_t id) {
    return id < kelvan::HLS_COUNT;
}

double TotalLength(std::uint16_t id) {
    return kelvan::SequenceTimes::GetTotalDuration(static_cast<std::uint8_t>(id));
}

double AudioLength(std::uint16_t id) {
    return kelvan::SequenceTimes::GetAudioDuration(static_cast<std::uint8_t>(id));
}

double Deadline(const std::optional<PlayingSequence>& playing) {
    return playing ? playing->endsAt : kNever;
}

void FinishIfDue(std::optional<PlayingSequence>& player, double now,
                 std::vector<PlayingSequence>& ended) {
    if (!player || !IsDue(player->endsAt, now)) return;
    if (player->reportsEnd) ended.push_back(*player);
    player.reset();
}

}  // namespace

PlayRefusal SequencePlayers::Play(std::uint8_t type, std::uint16_t id, double now) {
    std::optional<PlayingSequence>* player = nullptr;
    switch (static_cast<SequenceType>(type)) {
        case SequenceType::HIGH_LEVEL:
            player = &highLevel_;
            break;
        case SequenceType::AUDIO_CH1:
            player = &audio1_;
            break;
        case SequenceType::AUDIO_CH2:
            player = &audio2_;
            break;
        default:
            return PlayRefusal::UnsupportedType;
    }
    if (!InCatalogue(id)) return PlayRefusal::UnknownId;
    const double length = player == &highLevel_ ? TotalLength(id) : AudioLength(id);
    *player = PlayingSequence{type, id, now + length, true};
    return PlayRefusal::None;
}

PlayRefusal SequencePlayers::StartPlaylist(std::uint16_t playlist, double now) {
    if (!InCatalogue(playlist)) return PlayRefusal::UnknownId;
    audio1_ = PlayingSequence{static_cast<std::uint8_t>(SequenceType::AUDIO_CH1), playlist,
                              now + AudioLength(playlist), false};
    return PlayRefusal::None;
}

void SequencePlayers::Stop(std::uint8_t mask) {
    if (HasBit(mask, StopSequenceBitOffset::HL_SEQUENCE)) highLevel_.reset();
    const bool allAudio = HasBit(mask, StopSequenceBitOffset::ALL_AUDIO);
    if (allAudio || HasBit(mask, StopSequenceBitOffset::AUDIO_CH1)) audio1_.reset();
    if (allAudio || HasBit(mask, StopSequenceBitOffset::AUDIO_CH2)) audio2_.reset();
}

void SequencePlayers::StopAll() {
    highLevel_.reset();
    audio1_.reset();
    audio2_.reset();
}

std::vector<PlayingSequence> SequencePlayers::FinishDue(double now) {
    std::vector<PlayingSequence> ended;
    FinishIfDue(highLevel_, now, ended);
    FinishIfDue(audio1_, now, ended);
    FinishIfDue(audio2_, now, ended);
    return ended;
}

double SequencePlayers::NextDeadline() const {
    return std::min({Deadline(highLevel_), Deadline(audio1_), Deadline(audio2_)});
}

}  // namespace sim
