#include "drive/Rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvan::Rotation {

namespace {

struct Quaternion {
    double w, x, y, z;
};

constexpr double kDegrees = 180.0 / std::numbers::pi;

Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quaternion AxisAngle(double ax, double ay, double az, double degrees) {
    const double half = degrees / kDegrees / 2;
    const double s = std::sin(half);
    return {std::cos(half), ax * s, ay * s, az * s};
}

// Euler angles apply z first, then x, then y, as the engine's transforms do.
Quaternion FromEuler(engine::Vector3 e) {
    return Multiply(AxisAngle(0, 1, 0, e.y),
                    Multiply(AxisAngle(1, 0, 0, e.x), AxisAngle(0, 0, 1, e.z)));
}

double Wrap(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

engine::Vector3 ToEuler(const Quaternion& q) {
    // The rotation matrix entries that the z-x-y order needs.
    const double m12 = 2 * (q.y * q.z - q.w * q.x);
    const double sinX = std::clamp(-m12, -1.0, 1.0);
    const double x = std::asin(sinX);
    double y = 0;
    double z = 0;
    if (std::abs(sinX) < 0.9999999) {
        const double m02 = 2 * (q.x * q.z + q.w * q.y);
        const double m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        const double m10 = 2 * (q.x * q.y + q.w * q.z);
        const double m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis; keep it all in y.
        const double m01 = 2 * (q.x * q.y - q.w * q.z);
        const double m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        y = std::atan2(m01 * sinX, m00);
    }
    return {static_cast<float>(Wrap(x * kDegrees)), static_cast<float>(Wrap(y * kDegrees)),
            static_cast<float>(Wrap(z * kDegrees))};
}

double Dot(const Quaternion& a, const Quaternion& b) {
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

double AngleBetween(const Quaternion& a, const Quaternion& b) {
    const double d = std::min(std::abs(Dot(a, b)), 1.0);
    return 2 * std::acos(d) * kDegrees;
}

}  // namespace

float Angle(engine::Vector3 a, engine::Vector3 b) {
    return static_cast<float>(AngleBetween(FromEuler(a), FromEuler(b)));
}

engine::Vector3 RotateTowards(engine::Vector3 from, engine::Vector3 to, float maxDegrees) {
    const Quaternion a = FromEuler(from);
    Quaternion b = FromEuler(to);
    const double angle = AngleBetween(a, b);
    if (angle <= 1e-6 || maxDegrees >= angle) return ToEuler(b);
    if (maxDegrees <= 0) return ToEuler(a);
    // The shorter of the two arcs.
    if (Dot(a, b) < 0) b = {-b.w, -b.x, -b.y, -b.z};
    const double t = maxDegrees / angle;
    const double theta = std::acos(std::clamp(Dot(a, b), -1.0, 1.0));
    const double s = std::sin(theta);
    const double wa = std::sin((1 - t) * theta) / s;
    const double wb = std::sin(t * theta) / s;
    return ToEuler(
        {wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z});
}

}  // namespace kelvan::Rotation
