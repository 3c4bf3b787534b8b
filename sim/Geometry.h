#pragma once

#include <cmath>
#include <numbers>

namespace sim {

// A point or direction on the room's floor, in metres; x to the right, y up (seen from above).
struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    double Length() const { return std::hypot(x, y); }
};

inline double Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

inline double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

inline double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// The same angle in (-180, 180].
inline double WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped <= -180.0) wrapped += 360.0;
    if (wrapped > 180.0) wrapped -= 360.0;
    return wrapped;
}

// The unit vector of a heading, counter-clockwise from the x axis.
inline Vec2 HeadingVector(double degrees) {
    return {std::cos(Radians(degrees)), std::sin(Radians(degrees))};
}

}  // namespace sim
