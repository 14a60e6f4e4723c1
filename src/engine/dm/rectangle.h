#pragma once

#include "engine/dm/binary_view.h"
#include "engine/dm/seed_reach.h"
#include "engine/geometry/quad.h"

#include <array>
#include <limits>
#include <optional>
#include <vector>

// A box grows from a seed, `step` pixels at a time, until its sides run through background only. The answer is the
// dark pixel nearest each of its corners, clockwise; nothing when the box meets nothing or runs out of the image.

namespace skaldo::dm {

struct BoxSearch {
    std::optional<Quad> points;
    /**
     * The box could not start, or a side ran out of the image or out of its reach in the first pass. Every line that
     * is dark stays dark where more pixels count as dark, so in such a view each side of the first pass gets at least
     * as far, along lines at least as long, and the same box fails there too.
     */
    bool escapes = false;
    /**
     * The box that starts at the usual distance around its seed ran out in its first pass. It does so again where more
     * pixels count as dark, and there only a box that starts nearer the seed is worth growing.
     */
    bool usualStartEscapes = false;
};

/** Pixels between seeds, at the effort level that spaces them furthest. */
constexpr int kWidestSeedSpacing = 72;

/**
 * An upright box. A thorough search moves it pixel by pixel and across narrow gaps. Where the box from the usual start
 * runs out, or is known to, one starts again close around the seed, for a symbol too small to hold a seed further
 * inside it than that start: so it needs to know how far apart the seeds lie, and whether it is in a small picture.
 */
BoxSearch detectRectangleVFromPoint(const BinaryView& image, PointI seed, int step, bool thorough, SeedReach& reach,
                                    bool usualStartEscapes = false, int seedSpacing = kWidestSeedSpacing,
                                    bool inSmallPicture = false);

/** A box turned clockwise by the angle. */
BoxSearch detectRectangleAngled(const BinaryView& image, PointI seed, int step, float radians, SeedReach& reach);

/** With a reach of its own, for a line at any angle. */
BoxSearch detectRectangleVFromPoint(const BinaryView& image, PointI seed, int step, bool thorough);
BoxSearch detectRectangleAngled(const BinaryView& image, PointI seed, int step, float radians);

} // namespace skaldo::dm
