#include "protocol/RandomBuckets.h"

namespace kelvan::RandomBuckets {

namespace {

template <std::size_t N>
constexpr EmotionBucket Pair(const std::array<std::uint8_t, N>& sequences,
                             const std::array<std::uint8_t, N>& audioPlaylists) {
    return {sequences, audioPlaylists};
}

}  // namespace

EmotionBucket BucketOf(Emotion emotion) {
    switch (emotion) {
        case Emotion::Happy:
            return Pair(Happy, AudioPlaylist_Happy);
        case Emotion::Sad:
            return Pair(Sad, AudioPlaylist_Sad);
        case Emotion::Annoyed:
            return Pair(Annoyed, AudioPlaylist_Annoyed);
        case Emotion::Frustrated:
            return Pair(Frustrated, AudioPlaylist_Frustrated);
        case Emotion::Surprised:
            return Pair(Surprised, AudioPlaylist_Surprised);
        case Emotion::Excited:
            return Pair(Excited, AudioPlaylist_Excited);
        case Emotion::Scared:
            return Pair(Scared, AudioPlaylist_Scared);
        case Emotion::Laugh:
            return Pair(Laugh, AudioPlaylist_Laugh);
        case Emotion::Dance:
            return Pair(Dance, AudioPlaylist_Dance);
        case Emotion::Celebrate:
            return Pair(Celebrate, AudioPlaylist_Celebrate);
        case Emotion::Dizzy:
            return Pair(Dizzy, AudioPlaylist_Dizzy);
        case Emotion::Alarmed:
            return Pair(Alarmed, AudioPlaylist_Alarmed);
    }
    return {};
}

}  // namespace kelvan::RandomBuckets
