#pragma once

#include <string_view>

namespace kelvan {

// The names of the app's persisted settings keys.
namespace AppData {
inline constexpr std::string_view Version = "Version";
inline constexpr std::string_view FirstUseOnDevice = "FirstUseOnDevice";
inline constexpr std::string_view ToyConnectedFirstTime = "ToyConnectedFirstTime";
inline constexpr std::string_view Language = "Language";
inline constexpr std::string_view MuteSFX = "MuteSFX";
inline constexpr std::string_view MuteMusic = "MuteMusic";
inline constexpr std::string_view FirstDateTimePlayed = "FirstDateTimePlayed";
inline constexpr std::string_view LastSqueakDateTime = "LastSqueakDateTime";
inline constexpr std::string_view GuessingGameHighScore = "GuessingGameHighScore";
inline constexpr std::string_view HasPlayedBuddyControl = "HasPlayedBuddyControl";
inline constexpr std::string_view HasPlayedUnderTheHood = "HasPlayedUnderTheHood";
inline constexpr std::string_view TimesLaughPlayed = "TimesLaughPlayed";
inline constexpr std::string_view TimesCelebratePlayed = "TimesCelebratePlayed";
inline constexpr std::string_view TimesDrivenForward = "TimesDrivenForward";
inline constexpr std::string_view CollisionPopupCount = "CollisionPopupCount";
inline constexpr std::string_view HasWatchedVideoBefore = "HasWatchedVideoBefore";
inline constexpr std::string_view SavedPhotoPaths = "SavedPhotoPaths";
inline constexpr std::string_view LastMissionCompleted = "LastMissionCompleted";
inline constexpr std::string_view AppVersion = "AppVersion";
// 1: the ball games show their developer window and buttons.
inline constexpr std::string_view BallGamesDebug = "BallGamesDebug";
}  // namespace AppData

}  // namespace kelvan
