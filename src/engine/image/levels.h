#pragma once

#include "engine/image/gray_image.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace skaldo {

/** The darkest and the lightest of some pixels. Of no pixels, the contrast is negative and the middle 127. */
struct GrayRange {
    std::uint8_t darkest = kWhite;
    std::uint8_t lightest = kBlack;

    int contrast() const { return lightest - darkest; }
    int middle() const { return (darkest + lightest) / 2; }

    void include(GrayRange other)
    {
        darkest = std::min(darkest, other.darkest);
        lightest = std::max(lightest, other.lightest);
    }

    friend bool operator==(GrayRange, GrayRange) = default;
};

GrayRange grayRange(std::span<const std::uint8_t> pixels);
GrayRange grayRange(const GrayView& image);

inline GrayRange TQ_getMinMax64Neon(std::span<const std::uint8_t, 64> block)
{
    return grayRange(block);
}

/** Halfway between the darkest and the lightest pixel of the area, as far as it is in the image; 127 without any. */
int getThreshold(const GrayView& image, const RectI& area);

/** Stretches the grey levels to run from black to white. A single level becomes black. */
void autoWB(const MutableGrayView& image);
void autoWB(std::span<std::uint8_t> pixels);

/** A copy of the image after autoWB. */
GrayImage whiteBalanced(const GrayView& image);

} // namespace skaldo
