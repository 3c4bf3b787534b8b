#pragma once

#include <string_view>

namespace kelvan {

// The names of the app's scenes.
namespace SceneNames {
inline constexpr std::string_view StartingScene = "StartingScene";
inline constexpr std::string_view IntroVideoScene = "IntroVideoScene";
inline constexpr std::string_view SplashScene = "SplashScene";
inline constexpr std::string_view PairingScene = "PairingScene";
inline constexpr std::string_view LoadingScene = "LoadingScene";
inline constexpr std::string_view MainMenuScene = "MainMenuScene";
inline constexpr std::string_view PlayMenuScene = "PlayMenuScene";
inline constexpr std::string_view BuddyControlScene = "BuddyControlScene";
inline constexpr std::string_view UnderTheHoodScene = "UnderTheHoodScene";
inline constexpr std::string_view SettingsScene = "SettingsScene";
inline constexpr std::string_view PhotoboothScene = "PhotoboothScene";
inline constexpr std::string_view FindTheBallScene = "FindTheBallScene";
inline constexpr std::string_view HotAndColdScene = "HotAndColdScene";
inline constexpr std::string_view ImpressionsScene = "ImpressionsScene";
inline constexpr std::string_view MainMenuTestAppScene = "MainMenuTestAppScene";
inline constexpr std::string_view PIDConfigScene = "PIDConfigScene";
inline constexpr std::string_view RemoteControlScene = "RemoteControlScene";
inline constexpr std::string_view SequenceMenuScene = "SequenceMenuScene";
inline constexpr std::string_view SpecialCommandsScene = "SpecialCommandsScene";
inline constexpr std::string_view CodeBreakingScene = "CodeBreakingScene";
inline constexpr std::string_view GuessingGameScene = "GuessingGameScene";
inline constexpr std::string_view VideoCatalogueScene = "VideoCatalogueScene";
}  // namespace SceneNames

}  // namespace kelvan
