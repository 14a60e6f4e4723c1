#pragma once

#include "engine/geometry/point.h"

#include <algorithm>

namespace skaldo {

/** In percent of the image among the settings, in pixels within a scan. */
struct TQRectF {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    constexpr float right() const { return left + width; }
    constexpr float bottom() const { return top + height; }
    constexpr TQPointF center() const { return {left + width / 2, top + height / 2}; }

    friend constexpr bool operator==(const TQRectF&, const TQRectF&) = default;
};

/** Whole pixels; right() and bottom() lie just outside. */
struct RectI {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    constexpr PointI origin() const { return {left, top}; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool contains(PointI p) const { return p.x >= left && p.x < right() && p.y >= top && p.y < bottom(); }

    friend constexpr bool operator==(const RectI&, const RectI&) = default;
};

/** The bounding box of both. */
constexpr TQRectF unionRect(const TQRectF& a, const TQRectF& b)
{
    const float left = std::min(a.left, b.left);
    const float top = std::min(a.top, b.top);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

/** All zero when the two do not overlap. */
constexpr RectI intersection(const RectI& a, const RectI& b)
{
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const RectI common{left, top, std::min(a.right(), b.right()) - left, std::min(a.bottom(), b.bottom()) - top};
    return common.empty() ? RectI{} : common;
}

/** Truncates the origin and the size each on its own. */
constexpr RectI toRectI(const TQRectF& rect)
{
    return {toInt(rect.left), toInt(rect.top), toInt(rect.width), toInt(rect.height)};
}

} // namespace skaldo
