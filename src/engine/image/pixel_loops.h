#pragma once

#include "engine/image/gray_image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// What the filters' loops share. They are written for the compiler to vectorise, with the instructions that every
// x86-64 and ARM processor has: values stay within 16 bits, and sizes and pointers are copied to locals, because a
// store to a byte could otherwise change them.

namespace skaldo {

/** a * b / 65536, rounded down. */
constexpr std::uint16_t multiplyHigh(std::uint16_t a, std::uint16_t b)
{
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(a) * b) >> 16);
}

constexpr std::uint8_t clampToPixel(std::int16_t value)
{
    const std::int16_t notNegative = std::max<std::int16_t>(value, kBlack);
    return static_cast<std::uint8_t>(std::min<std::int16_t>(notNegative, kWhite));
}

inline void copyPixels(const GrayView& source, const MutableGrayView& target)
{
    for (int y = 0; y < source.height(); ++y)
        std::ranges::copy(source.row(y), target.row(y).begin());
}

/** Writes combine(a, b) for the pixels of two images of the target's size. The target may be one of them. */
template <typename Combine>
void combinePixels(const GrayView& first, const GrayView& second, const MutableGrayView& target, Combine combine)
{
    for (int y = 0; y < target.height(); ++y) {
        const auto a = first.row(y);
        const auto b = second.row(y);
        const auto out = target.row(y);
        for (std::size_t x = 0; x < out.size(); ++x)
            out[x] = static_cast<std::uint8_t>(combine(a[x], b[x]));
    }
}

} // namespace skaldo
