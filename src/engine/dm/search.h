#pragma once

#include "engine/dm/direction.h"
#include "engine/dm/grid_decoder.h"
#include "engine/dm/rectangle.h"
#include "engine/dm/reporter.h"
#include "engine/image/sobel.h"

#include <cstdint>
#include <unordered_map>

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
 * The turned boxes grown in one image, which the plain and the thorough search grow alike: the searches of the image
 * that come after the first take them from here, with what they asked of their seed's reach.
 */
class TurnedBoxes {
public:
    struct Grown {
        BoxSearch box;
        SeedReach::Asked asked;
    };

    /** The box of a seed at a threshold and polarity, whose reach went this far. */
    const Grown* find(PointI seed, int threshold, Polarity polarity, float reach) const;
    void keep(PointI seed, int threshold, Polarity polarity, float reach, Grown grown);

private:
    /** A large picture of texture has many turned seeds, and this many of their boxes are kept at most. */
    static constexpr std::size_t kMostKept = 1 << 16;

    struct Kept {
        float reach;
        Grown grown;
    };
    static std::uint64_t keyOf(PointI seed, int threshold, Polarity polarity);

    std::unordered_map<std::uint64_t, Kept> kept_;
};

/**
 * Searches an image from its centre outward and reports its symbols, until the scan is complete. In a small picture
 * itself, not in an image reduced or filtered from one, it spends more on symbols whose quiet zone print follows, and
 * there a thorough search also grows the plain search's boxes where its own run out. A plain search keeps its turned
 * boxes in `turned`, and a thorough one takes them from there.
 */
void detectDMSobel(const GrayView& image, SeedDirections& directions, GridDecoder& decoder, Reporter& reporter,
                   bool isSmall, bool thorough, TurnedBoxes* turned = nullptr);

} // namespace skaldo::dm
