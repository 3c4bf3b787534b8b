#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>

#include "protocol/AudioPlaylist.h"
#include "protocol/HLS.h"

// The sequences that express each emotion and game event, with the emotions' audio twins: the
// twin of a drawn sequence is the element at the same index of the emotion's AudioPlaylist_ list.
namespace kelvan::RandomBuckets {

inline constexpr std::array Happy{Id(HLS::e_HLS_BabbleBack_01), Id(HLS::e_HLS_BabbleBack_06b),
                                  Id(HLS::e_HLS_BabbleBack_04)};
inline constexpr std::array AudioPlaylist_Happy{
    Id(AudioPlaylist::e_P004), Id(AudioPlaylist::e_P009), Id(AudioPlaylist::e_P007)};

inline constexpr std::array Sad{Id(HLS::e_HLS_Discouraged_01), Id(HLS::e_HLS_Discouraged_02)};
inline constexpr std::array AudioPlaylist_Sad{Id(AudioPlaylist::e_P047), Id(AudioPlaylist::e_P048)};

inline constexpr std::array Annoyed{Id(HLS::e_HLS_Annoyed_01), Id(HLS::e_HLS_Annoyed_02),
                                    Id(HLS::e_HLS_Annoyed_03)};
inline constexpr std::array AudioPlaylist_Annoyed{
    Id(AudioPlaylist::e_P001), Id(AudioPlaylist::e_P002), Id(AudioPlaylist::e_P003)};

inline constexpr std::array Frustrated{Id(HLS::e_HLS_Shaken_01), Id(HLS::e_HLS_BabbleBack_05),
                                       Id(HLS::e_HLS_Shaken_03)};
inline constexpr std::array AudioPlaylist_Frustrated{
    Id(AudioPlaylist::e_P100), Id(AudioPlaylist::e_P008), Id(AudioPlaylist::e_P102)};

inline constexpr std::array Surprised{Id(HLS::e_HLS_Bumped_05), Id(HLS::e_HLS_Bumped_07),
                                      Id(HLS::e_HLS_Bumped_08)};
inline constexpr std::array AudioPlaylist_Surprised{
    Id(AudioPlaylist::e_P021), Id(AudioPlaylist::e_P023), Id(AudioPlaylist::e_P024)};

inline constexpr std::array Excited{Id(HLS::e_HLS_IdleInPlace_02), Id(HLS::e_HLS_PickedUp_02),
                                    Id(HLS::e_HLS_BabbleBack_02)};
inline constexpr std::array AudioPlaylist_Excited{
    Id(AudioPlaylist::e_P060), Id(AudioPlaylist::e_P084), Id(AudioPlaylist::e_P005)};

inline constexpr std::array Scared{Id(HLS::e_HLS_Startled_06), Id(HLS::e_HLS_Startled_07),
                                   Id(HLS::e_HLS_ObstacleDetected_02)};
inline constexpr std::array AudioPlaylist_Scared{
    Id(AudioPlaylist::e_P117), Id(AudioPlaylist::e_P118), Id(AudioPlaylist::e_P078)};

inline constexpr std::array Laugh{Id(HLS::e_HLS_Tickled_01), Id(HLS::e_HLS_Tickled_03),
                                  Id(HLS::e_HLS_Tickled_04)};
inline constexpr std::array AudioPlaylist_Laugh{
    Id(AudioPlaylist::e_P119), Id(AudioPlaylist::e_P120), Id(AudioPlaylist::e_P121)};

inline constexpr std::array Dance{Id(HLS::e_HLS_Dance_01), Id(HLS::e_HLS_Dance_02),
                                  Id(HLS::e_HLS_Dance_03)};
inline constexpr std::array AudioPlaylist_Dance{
    Id(AudioPlaylist::e_P035), Id(AudioPlaylist::e_P036), Id(AudioPlaylist::e_P037)};

inline constexpr std::array Celebrate{Id(HLS::e_HLS_Celebrate_03)};
inline constexpr std::array AudioPlaylist_Celebrate{Id(AudioPlaylist::e_P031)};

inline constexpr std::array Dizzy{Id(HLS::e_HLS_Dizzy_01), Id(HLS::e_HLS_Bumped_08)};
inline constexpr std::array AudioPlaylist_Dizzy{Id(AudioPlaylist::e_P049),
                                                Id(AudioPlaylist::e_P024)};

inline constexpr std::array Alarmed{Id(HLS::e_HLS_Desk_IntruderAlarm_02),
                                    Id(HLS::e_HLS_HighAlert_01),
                                    Id(HLS::e_HLS_BuddyControlAlarm_01)};
inline constexpr std::array AudioPlaylist_Alarmed{
    Id(AudioPlaylist::e_P043), Id(AudioPlaylist::e_P058), Id(AudioPlaylist::e_P148)};

// A lost game or a wrong answer.
inline constexpr std::array GameLost{Id(HLS::e_HLS_Discouraged_01), Id(HLS::e_HLS_Discouraged_02),
                                     Id(HLS::e_HLS_Dizzy_01)};
inline constexpr std::array BallFound{Id(HLS::e_HLS_Dance_01), Id(HLS::e_HLS_Dance_02),
                                      Id(HLS::e_HLS_Dance_03), Id(HLS::e_HLS_Celebrate_01)};
inline constexpr std::array GameEntered{Id(HLS::e_HLS_PlayWithMe_02b)};
inline constexpr std::array CorrectAnswerImpressions{
    Id(HLS::e_HLS_Desk_GuardModeStart_03), Id(HLS::e_HLS_Celebrate_03), Id(HLS::e_HLS_Startled_07),
    Id(HLS::e_HLS_Startled_04)};

enum class Emotion : std::uint8_t {
    Happy,
    Sad,
    Annoyed,
    Frustrated,
    Surprised,
    Excited,
    Scared,
    Laugh,
    Dance,
    Celebrate,
    Dizzy,
    Alarmed,
};

inline constexpr std::array AllEmotions{Emotion::Happy,      Emotion::Sad,       Emotion::Annoyed,
                                        Emotion::Frustrated, Emotion::Surprised, Emotion::Excited,
                                        Emotion::Scared,     Emotion::Laugh,     Emotion::Dance,
                                        Emotion::Celebrate,  Emotion::Dizzy,     Emotion::Alarmed};

// An emotion's sequences and, index for index, their audio twins.
struct EmotionBucket {
    std::span<const std::uint8_t> sequences;
    std::span<const std::uint8_t> audioPlaylists;
};

EmotionBucket BucketOf(Emotion emotion);

// A uniformly drawn index into list; every list above holds at least one id.
template <class RandomEngine>
std::size_t DrawIndex(std::span<const std::uint8_t> list, RandomEngine& engine) {
    if (list.empty()) return 0;
    std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
    return pick(engine);
}

}  // namespace kelvan::RandomBuckets
