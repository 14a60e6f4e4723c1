#pragma once

#include "engine/oned/widths.h"

#include <optional>
#include <span>

// For the symbologies whose elements are either narrow or wide.

namespace skaldo {

/** The elements of a character, sorted into narrow and wide. */
template <std::size_t N>
struct TwoWidths {
    /** An element is wide when it exceeds the threshold. */
    constexpr TwoWidths(const std::array<int, N>& elementWidths, float threshold) : widths(elementWidths)
    {
        int wideSum = 0;
        for (const int width : widths) {
            const bool wide = static_cast<float>(width) > threshold;
            pattern = pattern << 1 | wide;
            wideCount += wide;
            wideSum += wide ? width : 0;
        }
        wideMean = static_cast<float>(wideSum) / static_cast<float>(std::max(wideCount, 1));
        narrowMean = static_cast<float>(sumOf(widths) - wideSum) / static_cast<float>(std::max(narrowCount(), 1));
    }

    constexpr int narrowCount() const { return static_cast<int>(N) - wideCount; }
    constexpr bool isWide(std::size_t index) const { return (pattern >> (N - 1 - index) & 1) != 0; }
    constexpr float meanFor(std::size_t index) const { return isWide(index) ? wideMean : narrowMean; }

    /** Whether for each element, the mean of its class over its width lies within the limits of that class. */
    constexpr bool isEven(Limits narrow, Limits wide) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (!(isWide(i) ? wide : narrow).admit(meanFor(i), widths[i]))
                return false;
        }
        return true;
    }

    std::array<int, N> widths;
    /** One bit for each element, set for a wide one. The first element is the most significant. */
    unsigned pattern = 0;
    int wideCount = 0;
    /** 0 for a class without elements. */
    float narrowMean = 0;
    float wideMean = 0;
};

/** Halfway between the smallest and the largest width. */
template <std::size_t N>
constexpr float midRange(const std::array<int, N>& widths)
{
    const auto [smallest, largest] = std::ranges::minmax(widths);
    return static_cast<float>(smallest + largest) / 2;
}

/** The pattern of a character whose bars and spaces were sorted apart. */
template <std::size_t Bars>
constexpr unsigned interleave(const TwoWidths<Bars>& bars, const TwoWidths<Bars - 1>& spaces)
{
    unsigned pattern = bars.isWide(0);
    for (std::size_t i = 1; i < Bars; ++i)
        pattern = pattern << 2 | spaces.isWide(i - 1) << 1 | bars.isWide(i);
    return pattern;
}

/** The place of a pattern in a table of characters. */
constexpr std::optional<int> valueOf(unsigned pattern, std::span<const unsigned> table)
{
    const auto entry = std::ranges::find(table, pattern);
    return entry != table.end() ? std::optional(static_cast<int>(entry - table.begin())) : std::nullopt;
}

/** A character's value, and the width of its narrow elements. */
struct MeasuredChar {
    int value;
    float narrowWidth;
};

} // namespace skaldo
