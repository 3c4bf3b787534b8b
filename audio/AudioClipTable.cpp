#include "audio/AudioClipTable.h"

#include <array>

namespace kelvan {

namespace {

using enum AUDIO;

constexpr std::array<AudioClipEntry, NUM_AUDIO> kClips{{
    // clang-format off
    {Ch3_Final_DxVox_BX_Ba_battery_charged, "Ch3_Final_DxVox_BX_Ba_battery_charged",
     "Audio/VO/English/Ch3_Final_DxVox_BX_Ba_battery_charged", "01", "C_", false},
    {Ch3_Final_DxVox_BX_Friends_ahead, "Ch3_Final_DxVox_BX_Friends_ahead",
     "Audio/VO/English/Ch3_Final_DxVox_BX_Friends_ahead", "04", "C_", false},
    {Ch3_Final_DxVox_BX_Happy, "Ch3_Final_DxVox_BX_Happy",
     "Audio/VO/English/Ch3_Final_DxVox_BX_Happy", "10", "C_", false},
    {Ch3_Final_DxVox_BX_He_hello_01, "Ch3_Final_DxVox_BX_He_hello_01",
     "Audio/VO/English/Ch3_Final_DxVox_BX_He_hello_01", "01", "C_", false},
    {Ch3_Final_DxVox_BX_He_hello_02, "Ch3_Final_DxVox_BX_He_hello_02",
     "Audio/VO/English/Ch3_Final_DxVox_BX_He_hello_02", "01", "C_DxVox_", false},
    {Ch3_Final_DxVox_BX_Hello, "Ch3_Final_DxVox_BX_Hello",
     "Audio/VO/English/Ch3_Final_DxVox_BX_Hello", "06", "C_", false},
    {Ch3_Final_DxVox_BX_I_am_B_X, "Ch3_Final_DxVox_BX_I_am_B_X",
     "Audio/VO/English/Ch3_Final_DxVox_BX_I_am_B_X", "09", "C_", false},
    {Ch3_Final_DxVox_BX_N_n_no_thank_you, "Ch3_Final_DxVox_BX_N_n_no_thank_you",
     "Audio/VO/English/Ch3_Final_DxVox_BX_N_n_no_thank_you", "01", "C_", false},
    {Ch3_Final_DxVox_BX_No_thank_you_no_thank_you, "Ch3_Final_DxVox_BX_No_thank_you_no_thank_you",
     "Audio/VO/English/Ch3_Final_DxVox_BX_No_thank_you_no_thank_you", "06", "C_", false},
    {Ch3_Final_DxVox_BX_Sad, "Ch3_Final_DxVox_BX_Sad",
     "Audio/VO/English/Ch3_Final_DxVox_BX_Sad", "02", "C_", false},
    {Ch3_Final_DxVox_BX_Sor_sorry, "Ch3_Final_DxVox_BX_Sor_sorry",
     "Audio/VO/English/Ch3_Final_DxVox_BX_Sor_sorry", "07", "C_", false},
    {Ch3_Final_DxVox_BX_Squeak_eliminate_nated_thank_you_ver_very_kind,
     "Ch3_Final_DxVox_BX_Squeak_eliminate_nated_thank_you_ver_very_kind",
     "Audio/VO/English/Ch3_Final_DxVox_BX_Squeak_eliminate_nated_thank_you_ver_very_kind", "03", "C_", true},
    {Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel,
     "Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel",
     "Audio/VO/English/Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel", "03", "C_", true},
    {Ch3_Final_DxVox_BX_What_what_what_what_is_that, "Ch3_Final_DxVox_BX_What_what_what_what_is_that",
     "Audio/VO/English/Ch3_Final_DxVox_BX_What_what_what_what_is_that", "05", "C_", false},
    {Kelvane30secLoop_V3,    "Kelvane30secLoop_V3",    "Audio/SFX/Kelvane30secLoop_V3",    "", "", false},
    {Kelvane30secLoop_V3ALT, "Kelvane30secLoop_V3ALT", "Audio/SFX/Kelvane30secLoop_V3ALT", "", "", false},
    {MUS_BgLoop,             "MUS_BgLoop",             "Audio/SFX/MUS_BGLoop",             "", "", false},
    {MUS_Launch,             "MUS_Launch",             "Audio/SFX/MUS_Launch_LARK",        "", "", false},
    {MUS_LoseGame,           "MUS_LoseGame",           "Audio/SFX/MUS_LoseGame",           "", "", false},
    {MUS_WinGame,            "MUS_WinGame",            "Audio/SFX/MUS_WinGame",            "", "", false},
    {SFX_AnimationGo,        "SFX_AnimationGo",        "Audio/SFX/SFX_AnimationGo1a",      "", "", false},
    {SFX_Back,               "SFX_Back",               "Audio/SFX/SFX_Back",               "", "", false},
    {SFX_ButtonPress,        "SFX_ButtonPress",        "Audio/SFX/SFX_ButtonPress1",       "", "", false},
    {SFX_Correct,            "SFX_Correct",            "Audio/SFX/SFX_Correct",            "", "", false},
    {SFX_CountDown,          "SFX_CountDown",          "Audio/SFX/SFX_CountDown1",         "", "", false},
    {SFX_Error,              "SFX_Error",              "Audio/SFX/SFX_Error1",             "", "", false},
    {SFX_GameCorrect,        "SFX_GameCorrect",        "Audio/SFX/SFX_GameCorrect1",       "", "", false},
    {SFX_GameTakeYourTurn,   "SFX_GameTakeYourTurn",   "Audio/SFX/SFX_GameTakeYourTurn1",  "", "", false},
    {SFX_ModeEnter,          "SFX_ModeEnter",          "Audio/SFX/SFX_ModeEnter1",         "", "", false},
    {SFX_Popup,              "SFX_Popup",              "Audio/SFX/SFX_Popup4",             "", "", false},
    {SFX_Repair,             "SFX_Repair",             "Audio/SFX/SFX_Repair1",            "", "", false},
    {SFX_RoboBackgroundLoop, "SFX_RoboBackgroundLoop", "Audio/SFX/SFX_RoboBackgroundLoop1", "", "", false},
    {SFX_SearchLoop,         "SFX_SearchLoop",         "Audio/SFX/SFX_SearchLoop",         "", "", false},
    {SFX_Select,             "SFX_Select",             "Audio/SFX/SFX_Select",             "", "", false},
    {SFX_ShutterClick,       "SFX_ShutterClick",       "Audio/SFX/SFX_ShutterClick1",      "", "", false},
    {SFX_Toggle,             "SFX_Toggle",             "Audio/SFX/SFX_Toggle1",            "", "", false},
    {SFX_TurboOn,            "SFX_TurboOn",            "Audio/SFX/SFX_TurboOn2",           "", "", false},
    {SFX_WheelSqueak,        "SFX_WheelSqueak",        "Audio/SFX/SFX_WheelSqueak3",       "", "", false},
    // clang-format on
}};

// A row out of place would silently give a clip another's sound.
constexpr bool InIdOrder() {
    for (int i = 0; i < NUM_AUDIO; ++i)
        if (static_cast<int>(kClips[i].id) != i) return false;
    return true;
}
static_assert(InIdOrder(), "the clip table must list the clips in id order");

}  // namespace

std::span<const AudioClipEntry> AudioClipTable() {
    return kClips;
}

}  // namespace kelvan
