#pragma once

#include "engine/dm/direction.h"
#include "engine/dm/grid_decoder.h"
#include "engine/dm/reporter.h"
#include "engine/image/sobel.h"

namespace skaldo::dm {

/** The side of the window around a seed whose texture is judged, in pixels. */
constexpr int kSeedWindowSize = 48;

/**
 * A picture no larger than a label, or than a symbol cut out with its quiet zone, as drawn on for its search. Such a
 * picture costs little to search, and in it boxes spend more on symbols whose quiet zone print follows; not in the
 * images reduced or filtered from it, nor in larger pictures, as camera frames.
 */
constexpr int kMaxSmallPictureSide = 18 * 24; // pixels

inline bool isSmallPicture(const GrayView& picture)
{
    return picture.width() <= kMaxSmallPictureSide && picture.height() <= kMaxSmallPictureSide;
}

/**
 * Searches an image from its centre outward and reports its symbols, until the scan is complete. In a small picture
 * itself, not in an image reduced or filtered from one, it spends more on symbols whose quiet zone print follows, and
 * a thorough search also finds what the plain search finds.
 */
void detectDMSobel(const GrayView& image, SeedDirections& directions, GridDecoder& decoder, Reporter& reporter,
                   bool isSmall = false);

} // namespace skaldo::dm
