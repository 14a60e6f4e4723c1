/**
 * Points, rectangles and colours of the view tree. The origin is at the top left, and y grows downwards.
 *
 * These are plain values: copy them freely, use them on any thread. Nothing here fails.
 */
#pragma once

namespace skaldo {

struct ViewPoint {
    double x = 0;
    double y = 0;

    bool operator==(const ViewPoint&) const = default;
};

struct ViewSize {
    double width = 0;
    double height = 0;

    constexpr bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const ViewSize&) const = default;
};

struct ViewRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double right() const { return x + width; }
    constexpr double bottom() const { return y + height; }
    constexpr ViewPoint center() const { return {x + width / 2, y + height / 2}; }
    constexpr ViewSize size() const { return {width, height}; }
    constexpr bool contains(ViewPoint point) const
    {
        return point.x >= x && point.x < right() && point.y >= y && point.y < bottom();
    }
    bool operator==(const ViewRect&) const = default;
};

/** Every component runs from 0 to 1. */
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    /** From 0xRRGGBB. */
    static constexpr Color fromRgb(int rgb, double alpha = 1)
    {
        return {(rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }
    constexpr Color withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color kColorClear{0, 0, 0, 0};
inline constexpr Color kColorBlack{0, 0, 0, 1};
inline constexpr Color kColorWhite{1, 1, 1, 1};

} // namespace skaldo
