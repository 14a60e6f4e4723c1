#pragma once

#include "engine/geometry/point.h"

#include <algorithm>
#include <optional>

namespace skaldo::dotcode {

/** A box of pixels or cells that includes both of its corners. */
struct SpanBox {
    constexpr explicit SpanBox(PointI only) : first(only), last(only) {}
    constexpr SpanBox(PointI topLeft, PointI bottomRight) : first(topLeft), last(bottomRight) {}

    PointI first;
    PointI last;

    constexpr PointI span() const { return last - first; }
    constexpr int columns() const { return span().x + 1; }
    constexpr int rows() const { return span().y + 1; }
    constexpr bool contains(PointI p) const
    {
        return p.x >= first.x && p.x <= last.x && p.y >= first.y && p.y <= last.y;
    }
    constexpr SpanBox grown(int margin) const
    {
        return {first - PointI{margin, margin}, last + PointI{margin, margin}};
    }

    constexpr void include(PointI p)
    {
        first = {std::min(first.x, p.x), std::min(first.y, p.y)};
        last = {std::max(last.x, p.x), std::max(last.y, p.y)};
    }

    friend constexpr bool operator==(const SpanBox&, const SpanBox&) = default;
};

/** Walks clockwise from the top left around a square ring, until the predicate holds. Ring 0 is the centre. */
template <typename Predicate>
constexpr std::optional<PointI> findOnRing(PointI center, int ring, Predicate holds)
{
    if (ring == 0)
        return holds(center) ? std::optional(center) : std::nullopt;

    PointI p = center - PointI{ring, ring};
    for (const PointI step : {PointI{1, 0}, PointI{0, 1}, PointI{-1, 0}, PointI{0, -1}}) {
        for (int i = 0; i < 2 * ring; ++i, p = p + step) {
            if (holds(p))
                return p;
        }
    }
    return std::nullopt;
}

} // namespace skaldo::dotcode
