#pragma once

#include <string_view>

#include "engine/Math.h"
#include "localization/MaterialColor.h"

namespace kelvan {

// The app's shared tuning values and colours.
namespace Constants {

constexpr engine::Color Rgba(float r, float g, float b, float a) {
    return {r / 255, g / 255, b / 255, a / 255};
}

inline constexpr std::string_view APP_VERSION = "1.0";
inline constexpr int NUM_LANGUAGES = 6;
// The product web page is a deployment setting, read from the settings store under this key.
inline constexpr std::string_view LEARN_ABOUT_TOY_WEBSITE_SETTING = "website.learnAboutToy";
inline constexpr engine::Color BUTTON_PRESSED_COLOR = Rgba(0, 255, 255, 255);
inline constexpr engine::Color BUTTON_DISABLED_COLOR = Rgba(255, 255, 255, 51);
inline constexpr engine::Color BUTTON_ENABLED_COLOR = Rgba(255, 255, 255, 255);
inline constexpr engine::Color TURBO_MODE_COLOR = Rgba(198, 255, 0, 255);
inline constexpr engine::Color NON_TURBO_MODE_COLOR = Rgba(255, 255, 255, 255);
inline constexpr float DISABLED_ALPHA = 0.2f;
inline constexpr engine::Color HIGHLIGHT_BLUE_FILL = Rgba(71, 215, 246, 100);
inline constexpr engine::Color DISABLED_DARK_FILL = Rgba(28, 44, 57, 128);
inline constexpr engine::Color DISABLED_COLOR = Rgba(255, 255, 255, 127.5f);
inline constexpr engine::Color BLUE_TEXT_RICHTEXT = Rgba(60, 218, 255, 255);
inline constexpr engine::Color NORMAL_BUTTON_PRESSED_COLOR = Rgba(122, 204, 255, 255);
inline constexpr engine::Color ELECTRICITY_TINT = Rgba(255, 255, 255, 80);
inline constexpr engine::Color ELECTRICITY_GREEN_GLOW = Rgba(78, 251, 107, 114);
inline constexpr engine::Color ELECTRICITY_RED_GLOW = Rgba(210, 45, 51, 114);
inline constexpr engine::Color ELECTRICITY_BLUE_GLOW = Rgba(20, 255, 255, 114);
inline constexpr float FLASH_PERIOD_IN_SECONDS = 0.5f;
// The toy takes a command every 50 ms comfortably; commands that repeat go out no faster.
inline constexpr float MSEC_BETWEEN_BLE_UPDATES = 50.0f;
inline constexpr int TIMES_TO_FLASH = 5;
inline constexpr int MIN_AGE = 13;
inline constexpr float SMALL_SCREEN_SIZE = 6.0f;
inline constexpr float WIDESCREEN = 1.7f;
inline constexpr float ULTRA_WIDESCREEN = 1.778f;
inline constexpr float TEXT_RESIZE_RATIO = 1.5f;
inline constexpr float MIN_SECONDS_TO_LOAD_SCENE = 1.0f;
inline constexpr float SEC_BETWEEN_POLLING_DOCK_STATUS = 1.0f;
inline constexpr std::string_view PP_HasWatchedVideoBefore = "HasWatchedVideoBefore";
inline constexpr std::string_view PP_MuteSFX = "MuteSFX";
inline constexpr int TIMES_LAUGH_PLAYED_BETWEEN_VO_RESPONSES = 3;
inline constexpr int TIMES_CELEBRATE_PLAYED_BETWEEN_VO_RESPONSES = 3;
inline constexpr int TIMES_DRIVEN_FORWARD_BETWEEN_VO_RESPONSES = 10;

}  // namespace Constants

}  // namespace kelvan
