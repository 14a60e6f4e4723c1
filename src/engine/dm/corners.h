#pragma once

#include "engine/dm/binary_view.h"
#include "engine/geometry/quad.h"

#include <optional>

namespace skaldo::dm {

/** The corners of an oriented outline, clockwise, named as they lie in an upright symbol. */
enum Corner : std::size_t {
    kTopLeft,
    kClockCorner, /**< where the two alternating edges meet */
    kBottomRight,
    kFinderCorner, /**< where the two solid edges meet */
};

struct OrientedOutline {
    Quad corners;
    /** A first estimate, in pixels. */
    float moduleSize = 1;
    /** The finder is printed as separate dots. */
    bool dotted = false;
};

/**
 * Turns the extreme dark points of a symbol into its outline: tells the finder from the clock tracks, and moves the
 * clock corner, whose module is light, out to where it belongs.
 */
std::optional<OrientedOutline> correctCorners(const BinaryView& image, const Quad& points, bool acceptDotted);

/** What a search that takes only solid finders finds, and what one that also takes dotted finders does. */
template <typename Found>
struct BothWays {
    std::optional<Found> solid;
    std::optional<Found> solidOrDotted;
};

/** What correctCorners makes of the points, taking dotted finders and not, at once. */
using CornersBothWays = BothWays<OrientedOutline>;
CornersBothWays correctCornersBothWays(const BinaryView& image, const Quad& points);

} // namespace skaldo::dm
