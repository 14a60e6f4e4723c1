#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skaldo {

/** A position or a displacement in pixels; y grows downwards. */
struct TQPointF {
    float x = 0;
    float y = 0;

    friend constexpr bool operator==(TQPointF, TQPointF) = default;
    friend constexpr TQPointF operator+(TQPointF a, TQPointF b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr TQPointF operator-(TQPointF a, TQPointF b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr TQPointF operator-(TQPointF a) { return {-a.x, -a.y}; }
    friend constexpr TQPointF operator*(TQPointF a, float factor) { return {a.x * factor, a.y * factor}; }
    friend constexpr TQPointF operator*(float factor, TQPointF a) { return a * factor; }
    friend constexpr TQPointF operator/(TQPointF a, float divisor) { return {a.x / divisor, a.y / divisor}; }
    constexpr TQPointF& operator+=(TQPointF b) { return *this = *this + b; }
    constexpr TQPointF& operator-=(TQPointF b) { return *this = *this - b; }
};

/** A pixel, or a cell of a grid. */
struct PointI {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(PointI, PointI) = default;
    friend constexpr PointI operator+(PointI a, PointI b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr PointI operator-(PointI a, PointI b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr PointI operator*(PointI a, int factor) { return {a.x * factor, a.y * factor}; }
};

constexpr float kPi = std::numbers::pi_v<float>;

constexpr float toRadians(float degrees)
{
    return degrees * (kPi / 180);
}

constexpr float toDegrees(float radians)
{
    return radians * (180 / kPi);
}

/**
 * Truncates toward zero, also where a cast would be undefined: what a degenerate transform yields (huge values,
 * infinities, NaN) lands far outside every image, and can still be added to without overflow.
 */
constexpr int toInt(float value)
{
    constexpr float kFarAway = 1 << 28;
    return static_cast<int>(value > -kFarAway ? std::min(value, kFarAway) : -kFarAway);
}

/** Adds a half and truncates, so it rounds to nearest only from -0.5 up. */
constexpr int roundF(float value)
{
    return toInt(value + 0.5f);
}

constexpr PointI toPointI(TQPointF p)
{
    return {toInt(p.x), toInt(p.y)};
}

constexpr TQPointF toPointF(PointI p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

/** From the corner of a pixel or a module to its middle. */
constexpr TQPointF kHalfCell{0.5f, 0.5f};

constexpr float dot(TQPointF a, TQPointF b)
{
    return a.x * b.x + a.y * b.y;
}

/** Positive when b lies clockwise of a, as seen in the image. */
constexpr float cross(TQPointF a, TQPointF b)
{
    return a.x * b.y - a.y * b.x;
}

constexpr TQPointF midpoint(TQPointF a, TQPointF b)
{
    return (a + b) * 0.5f;
}

/** The point at the given fraction of the way from a to b. */
constexpr TQPointF lerp(TQPointF a, TQPointF b, float fraction)
{
    return a + (b - a) * fraction;
}

/** A quarter turn clockwise, as seen in the image. */
constexpr TQPointF perpendicular(TQPointF v)
{
    return {-v.y, v.x};
}

inline float length(TQPointF v)
{
    return std::sqrt(dot(v, v));
}

/** The null vector stays as it is. */
inline TQPointF normalized(TQPointF v)
{
    const float size = length(v);
    return size > 0 ? v / size : v;
}

inline TQPointF unitVector(float radians)
{
    return {std::cos(radians), std::sin(radians)};
}

/** Radians from the x axis, clockwise as seen in the image. */
inline float angleOf(TQPointF v)
{
    return std::atan2(v.y, v.x);
}

inline float distanceF(TQPointF a, TQPointF b)
{
    return length(a - b);
}

/** The distance in whole pixels. */
inline int distanceL2(TQPointF a, TQPointF b)
{
    return roundF(distanceF(a, b));
}

} // namespace skaldo
