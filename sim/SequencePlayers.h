#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

// What one player is running and until when.
struct PlayingSequence {
    std::uint8_t type = 0;  // SequenceType as the app sent it
    std::uint16_t id = 0;
    double endsAt = 0.0;
    bool reportsEnd = false;  // started as a sequence, not as a playlist
};

// Why a sequence could not start.
enum class PlayRefusal { None, UnknownId, UnsupportedType };

// The toy's players: one for high-level sequences (motion, lights and sound) and two audio
// channels. A sequence runs for its catalogue length (an audio one for the audio part); a new
// one on a busy player replaces the old one, and replaced or stopped ones end without a report.
class SequencePlayers {
  public:
    // PLAY_SEQUENCE: a high-level sequence, or a catalogue entry's audio on one channel.
    PlayRefusal Play(std::uint8_t type, std::uint16_t id, double now);
    // START_AUDIO_PLAYLIST: a playlist on the first audio channel; it ends without a report.
    PlayRefusal StartPlaylist(std::uint16_t playlist, double now);
    // Stops the players named by a STOP_SEQUENCE mask.
    void Stop(std::uint8_t mask);
    void StopAll();

    // Ends what is due and returns the ends to report, in player order.
    std::vector<PlayingSequence> FinishDue(double now);
    double NextDeadline() const;

    const std::optional<PlayingSequence>& highLevel() const { return highLevel_; }
    // Channel 1 or 2.
    const std::optional<PlayingSequence>& audio(int channel) const {
        return channel == 2 ? audio2_ : audio1_;
    }

  private:
    std::optional<PlayingSequence> highLevel_;
    std::optional<PlayingSequence> audio1_;
    std::optional<PlayingSequence> audio2_;
};

}  // namespace sim
