#pragma once

#include "engine/dm/corners.h"
#include "engine/dm/direction.h"
#include "engine/dm/grid_decoder.h"
#include "engine/dm/grid_fit.h"
#include "engine/dm/rectangle.h"
#include "engine/dm/reporter.h"
#include "engine/image/sobel.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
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

/** Extreme points of a box, as offsets of their pixels in the image, at a threshold and polarity. */
struct Examination {
    int threshold;
    Polarity polarity;
    std::array<int, 4> pixels;

    friend auto operator<=>(const Examination&, const Examination&) = default;
};

/**
 * What the plain search of a picture grew and found that a thorough search of it grows and finds alike: its turned
 * boxes, with what they asked of their seed's reach, and the outlines of the points that it examined, as a search that
 * takes dotted finders makes them, with the grids fitted to them. A large picture of texture holds many of them, and
 * only so many are kept.
 */
class PlainSearchRecord {
public:
    struct Grown {
        BoxSearch box;
        SeedReach::Asked asked;
    };

    /** The box of a seed at a threshold and polarity, whose reach went this far. */
    const Grown* findBox(PointI seed, int threshold, Polarity polarity, float reach) const;
    void keepBox(PointI seed, int threshold, Polarity polarity, float reach, Grown grown);

    /** What a search that takes dotted finders makes of the points, and the grid fitted where it has no size. */
    struct Look {
        std::optional<OrientedOutline> outline;
        std::optional<GridFit> fit;
    };
    const Look* findLook(const Examination& examination) const;
    void keepLook(const Examination& examination, Look look);

private:
    static constexpr std::size_t kMostKept = 1 << 16;

    struct Kept {
        float reach;
        Grown grown;
    };
    static std::uint64_t keyOf(PointI seed, int threshold, Polarity polarity);

    std::unordered_map<std::uint64_t, Kept> boxes_;
    std::map<Examination, Look> looks_;
};

/**
 * Searches an image from its centre outward and reports its symbols, until the scan is complete. In a small picture
 * itself, not in an image reduced or filtered from one, it spends more on symbols whose quiet zone print follows, and
 * there a thorough search also grows the plain search's boxes where its own run out. A plain search keeps in the record
 * what a thorough one takes from there. Answers whether it fitted a grid of a symbol's size to an outline, read or
 * not.
 */
bool detectDMSobel(const GrayView& image, SeedDirections& directions, GridDecoder& decoder, Reporter& reporter,
                   bool isSmall, bool thorough, PlainSearchRecord* record = nullptr);

} // namespace skaldo::dm
