#pragma once

#include "engine/finder/qr_image.h"
#include "engine/geometry/quad.h"
#include "engine/qr/pattern.h"

#include <optional>
#include <span>

// Measurements of a finder pattern whose centre is known.

namespace skaldo::qr {

/** Whether a point and at least two of the four around it are dark, or all of those four. */
bool QRimageGetFBig(const QRImage& image, TQPointF p);

/** The finder's module size along a direction, at the first threshold at which it shows its pattern there. */
std::optional<float> getFinderModuleSize(const QRImage& image, const QRPattern& finder, TQPointF direction,
                                         std::span<const int> thresholds);

/** Where the line from a finder's centre towards a point leaves the outer ring, just inside that. */
std::optional<TQPointF> findRingEdge(const QRImage& image, TQPointF from, TQPointF to);

/** The distance to that place, or 0. */
float sizeOfBlackWhiteBlackRun(const QRImage& image, TQPointF from, TQPointF to);

struct FinderOutline {
    /** Clockwise from any of them, a little inside the outer ring. */
    Quad corners;
    /** The direction of a side, in radians. */
    float sideAngle = 0;
};

/** Finds how a lone finder is turned. Fails for one that the image's edge cuts. */
std::optional<FinderOutline> getFinderAngle(const QRImage& image, const QRPattern& finder);

/** A finer search for the corners, when the direction of the top side is known. Clockwise from the top left. */
Quad findFinderCorners(const QRImage& image, const QRPattern& finder, float sideAngle);

} // namespace skaldo::qr
