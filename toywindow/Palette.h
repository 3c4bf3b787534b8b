#pragma once

#include "toywindow/Shapes.h"

// The toy window's colours: calm dark blues for the frame, bright ones for what a child plays with.
namespace toywindow::palette {

inline constexpr Rgba kBackground{18, 27, 36, 255};
inline constexpr Rgba kPanel{27, 40, 52, 255};
inline constexpr Rgba kWall{86, 108, 128, 255};
inline constexpr Rgba kFloor{36, 55, 71, 255};
inline constexpr Rgba kFloorGrid{44, 65, 83, 255};
inline constexpr Rgba kObstacle{74, 92, 110, 255};
inline constexpr Rgba kObstacleTop{92, 114, 136, 255};
// A receiver's view across the floor: faint while it sees nothing, lit while it sees the ball.
inline constexpr Rgba kConeIdle{0, 190, 255, 22};
inline constexpr Rgba kConeLit{110, 255, 214, 64};
inline constexpr Rgba kDock{255, 183, 77, 255};
inline constexpr Rgba kDockInside{74, 64, 48, 255};
inline constexpr Rgba kBall{255, 112, 67, 255};
inline constexpr Rgba kBallShine{255, 214, 196, 255};
inline constexpr Rgba kToyOutline{12, 18, 24, 255};
inline constexpr Rgba kToyBody{232, 238, 244, 255};
inline constexpr Rgba kToyFallen{255, 171, 145, 255};
inline constexpr Rgba kToyAsleep{128, 138, 148, 255};
inline constexpr Rgba kHeading{0, 190, 255, 255};
inline constexpr Rgba kShadow{0, 0, 0, 90};
inline constexpr Rgba kAlarm{255, 82, 82, 255};
inline constexpr Rgba kText{236, 242, 248, 255};
inline constexpr Rgba kTextDim{140, 156, 170, 255};
inline constexpr Rgba kTextOnAccent{24, 20, 12, 255};
inline constexpr Rgba kValue{110, 255, 214, 255};
inline constexpr Rgba kButton{46, 68, 88, 255};
inline constexpr Rgba kButtonHover{60, 90, 116, 255};
inline constexpr Rgba kButtonPressed{0, 150, 199, 255};
inline constexpr Rgba kButtonDisabled{31, 44, 56, 255};
inline constexpr Rgba kTextDisabled{92, 106, 120, 255};
inline constexpr Rgba kBatteryFull{102, 220, 120, 255};
inline constexpr Rgba kBatteryLow{255, 120, 90, 255};
inline constexpr Rgba kPip{52, 62, 74, 255};

}  // namespace toywindow::palette
