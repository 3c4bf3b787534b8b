#pragma once

#include <string_view>

namespace kelvan {

// The audio manager's playback channels, each one sound source playing one clip at a time.
enum class CHANNEL { MUSIC = 0, MUSIC_LAUNCH = 1, SFX = 2, SFX_LOOP = 3, VO = 4 };
inline constexpr int NUM_CHANNELS = 5;

// The app's clips; 0-13 are the robot's voice lines, loaded in the interface language.
enum class AUDIO {
    Ch3_Final_DxVox_BX_Ba_battery_charged = 0,
    Ch3_Final_DxVox_BX_Friends_ahead = 1,
    Ch3_Final_DxVox_BX_Happy = 2,
    Ch3_Final_DxVox_BX_He_hello_01 = 3,
    Ch3_Final_DxVox_BX_He_hello_02 = 4,
    Ch3_Final_DxVox_BX_Hello = 5,
    Ch3_Final_DxVox_BX_I_am_B_X = 6,
    Ch3_Final_DxVox_BX_N_n_no_thank_you = 7,
    Ch3_Final_DxVox_BX_No_thank_you_no_thank_you = 8,
    Ch3_Final_DxVox_BX_Sad = 9,
    Ch3_Final_DxVox_BX_Sor_sorry = 10,
    Ch3_Final_DxVox_BX_Squeak_eliminate_nated_thank_you_ver_very_kind = 11,
    Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel = 12,
    Ch3_Final_DxVox_BX_What_what_what_what_is_that = 13,
    Kelvane30secLoop_V3 = 14,
    Kelvane30secLoop_V3ALT = 15,
    MUS_BgLoop = 16,
    MUS_Launch = 17,
    MUS_LoseGame = 18,
    MUS_WinGame = 19,
    SFX_AnimationGo = 20,
    SFX_Back = 21,
    SFX_ButtonPress = 22,
    SFX_Correct = 23,
    SFX_CountDown = 24,
    SFX_Error = 25,
    SFX_GameCorrect = 26,
    SFX_GameTakeYourTurn = 27,
    SFX_ModeEnter = 28,
    SFX_Popup = 29,
    SFX_Repair = 30,
    SFX_RoboBackgroundLoop = 31,
    SFX_SearchLoop = 32,
    SFX_Select = 33,
    SFX_ShutterClick = 34,
    SFX_Toggle = 35,
    SFX_TurboOn = 36,
    SFX_WheelSqueak = 37,
};
inline constexpr int NUM_AUDIO = 38;
// Clips below this id are voice lines.
inline constexpr int NUM_VOICE_LINES = 14;

constexpr bool IsValid(CHANNEL channel) {
    return static_cast<int>(channel) >= 0 && static_cast<int>(channel) < NUM_CHANNELS;
}
constexpr bool IsValid(AUDIO clip) {
    return static_cast<int>(clip) >= 0 && static_cast<int>(clip) < NUM_AUDIO;
}
constexpr bool IsVoiceLine(AUDIO clip) {
    return static_cast<int>(clip) >= 0 && static_cast<int>(clip) < NUM_VOICE_LINES;
}

// "MUSIC", "VO", ...; "UNKNOWN" for a value out of range.
std::string_view ChannelName(CHANNEL channel);
// The value's name as written above; "UNKNOWN" for a value out of range.
std::string_view AudioName(AUDIO clip);

}  // namespace kelvan
