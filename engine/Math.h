#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// A 2D vector for positions, sizes and anchors (y points up, as on screen in the engine).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) = default;
    Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    float Length() const { return std::sqrt(x * x + y * y); }
};

// A 3D vector, used for scale and Euler rotation of transforms.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend constexpr bool operator==(Vector3 a, Vector3 b) = default;
};

// An RGBA colour with components in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend constexpr bool operator==(Color a, Color b) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// An axis-aligned rectangle given by its lower-left corner and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

// A 2D affine transform (rotation, scale, translation) from local to parent space.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;  // linear part, columns (a, b) and (c, d)
    float tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The inverse; a degenerate transform (zero scale) maps everything far away.
    Affine2D Inverse() const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine2D RotateDegrees(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
    }
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace engine
