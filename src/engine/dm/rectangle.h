#pragma once

#include "engine/dm/binary_view.h"
#include "engine/geometry/quad.h"

#include <optional>

// A box grows from a seed, `step` pixels at a time, until its sides run through background only. The answer is the
// dark pixel nearest each of its corners, clockwise; nothing when the box meets nothing or runs out of the image.

namespace skaldo::dm {

struct BoxSearch {
    std::optional<Quad> points;
    /**
     * The box could not start, or its first side ran out of the image before any other side moved. Every line that
     * is dark stays dark where more pixels count as dark, so the same box fails in every such view of the image.
     */
    bool escapes = false;
};

/** An upright box. A thorough search moves it pixel by pixel and across narrow gaps. */
BoxSearch detectRectangleVFromPoint(const BinaryView& image, PointI seed, int step, bool thorough);

/** A box turned clockwise by the angle. */
BoxSearch detectRectangleAngled(const BinaryView& image, PointI seed, int step, float radians);

} // namespace skaldo::dm
