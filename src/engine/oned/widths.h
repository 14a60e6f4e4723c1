#pragma once

#include "engine/oned/line_decoder.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

// What the linear families share to judge the widths of bars and spaces.

namespace skaldo {

/** The limits of a ratio, both included. */
struct Limits {
    float low;
    float high;

    /** The denominator is positive. Both sides are tested, as by allHold. */
    constexpr bool admit(float numerator, float denominator) const
    {
        return (numerator >= low * denominator) & (numerator <= high * denominator);
    }

    constexpr Limits widened(float factor) const { return {low / factor, high * factor}; }
};

/**
 * Whether every one of the tests holds, or any: all of them are taken, and the answer once, for tests of widths that
 * are cheap and that on a noisy line a branch for each would mispredict as often as not.
 */
template <typename... Tests>
constexpr bool allHold(Tests... tests)
{
    return (true & ... & tests);
}

template <typename... Tests>
constexpr bool anyHolds(Tests... tests)
{
    return (false | ... | tests);
}

/** The larger of two positive values over the smaller. */
constexpr float spread(float a, float b)
{
    return std::max(a, b) / std::min(a, b);
}

template <std::size_t N>
constexpr int sumOf(const std::array<int, N>& values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}

/** The width of one module, if these widths are a pattern of so many modules each. */
template <std::size_t N>
constexpr float moduleOf(const std::array<int, N>& widths, const std::array<int, N>& modules)
{
    return static_cast<float>(sumOf(widths)) / static_cast<float>(sumOf(modules));
}

/** Whether each element's nominal width over its actual width lies within the limits. */
template <std::size_t N>
constexpr bool fitsPattern(const std::array<int, N>& widths, const std::array<int, N>& modules, Limits limits)
{
    const float module = moduleOf(widths, modules);
    // Every element is tested, as by allHold.
    bool fits = true;
    for (std::size_t i = 0; i < N; ++i)
        fits &= limits.admit(module * static_cast<float>(modules[i]), static_cast<float>(widths[i]));
    return fits;
}

/** The read of the elements from `first` up to, but without, `end`. The module width is in their units, or unknown. */
inline ONEDLineResult makeRead(TQResultType type, std::string bytes, const Elements& elements, int first, int end,
                               int modules, float moduleWidth = 0)
{
    return {{.type = type,
             .bytes = std::move(bytes),
             .modulesX = modules,
             .modulesY = 1,
             .moduleSizeX = elements.toPixels(moduleWidth)},
            {elements.edge(first), elements.edge(end)}};
}

} // namespace skaldo
