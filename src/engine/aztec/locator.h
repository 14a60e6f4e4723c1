#pragma once

#include "engine/aztec/format.h"
#include "engine/geometry/perspective.h"
#include "engine/image/gray_image.h"

#include <optional>
#include <vector>

namespace skaldo::aztec {

/** How many modules inside the mode ring the corners of a bull's-eye are usually found. Blur rounds them off. */
constexpr float kCornerOffset = 1.7f;

struct SquareBullseye {
    bool compact = false;
    /** Of the outermost ring that has the colour of the background, clockwise unless the symbol is mirrored. */
    Quad corners{};

    /** Where the corners are taken to lie, in modules. */
    Quad cornerModules(float cornerOffset = kCornerOffset) const
    {
        return centeredSquare(static_cast<float>(modeRingRadius(compact)) - cornerOffset);
    }

    /** From modules to pixels, with the first corner at the top left. */
    TQPerspectiveTransform toImage(float cornerOffset = kCornerOffset) const
    {
        return quadrilateralToQuadrilateral(cornerModules(cornerOffset), corners);
    }
};

/** The most promising bull's-eyes of the window, best first, seen in every step-th pixel of every step-th row. */
std::vector<SquareBullseye> getMatrixCenter(const GrayView& image, int threshold, const RectI& window, int step);

/** Measures a roughly known bull's-eye again, pixel by pixel. */
std::optional<SquareBullseye> refineBullseye(const GrayView& image, int threshold, const SquareBullseye& rough);

} // namespace skaldo::aztec
