/*
 * Measures the light ring two modules inside the mode ring to a fraction of a pixel. Each side is
 * probed at many positions for the ink on both sides of it, the midpoints go into a fitted line,
 * and neighbouring lines are intersected to give the corners. Everything is measured in modules
 * through the transform of the given eye, which therefore has to be nearly right already. One side
 * or corner that fails makes the whole fit fail.
 */
#include "engine/aztec/ring_fit.h"

#include "engine/aztec/line_fit.h"
#include "engine/geometry/line.h"

#include <array>

namespace skaldo::aztec {
namespace {

/** Modules from a point of the background to the first ink in a direction, if that is within one module. */
std::optional<float> distanceToInk(const BinaryImage& image, const TQPerspectiveTransform& toImage, TQPointF from,
                                   TQPointF direction)
{
    constexpr int kSteps = 8;

    float previous = G_getPixel_f(image.pixels, toImage(from));
    if (image.isInk(previous))
        return std::nullopt;
    for (int step = 1; step <= kSteps; ++step) {
        const float gray = G_getPixel_f(image.pixels, toImage(from + direction * (static_cast<float>(step) / kSteps)));
        if (image.isInk(gray)) {
            // Interpolates where the gray crosses the threshold between the last two samples. With
            // 200 before, 60 now and a threshold of 130, the overshoot is 0.5, so ink found at
            // step 3 lies at 2.5 / 8 = 0.31 modules. One sample is ink and the other is not, so
            // they differ and the divisor is not zero.
            const float overshoot = (gray - static_cast<float>(image.threshold)) / (gray - previous);
            return (static_cast<float>(step) - overshoot) / kSteps;
        }
        previous = gray;
    }
    return std::nullopt;
}

/** Two points, in modules. */
using Line = std::array<TQPointF, 2>;

/** The middle of one side of a ring. Unlike its edges, that does not move with the threshold or the spread of ink. */
std::optional<Line> traceSide(const BinaryImage& image, const TQPerspectiveTransform& toImage, int radius,
                              TQPointF outwards)
{
    constexpr int kProbesPerModule = 3;

    const TQPointF middle = outwards * static_cast<float>(radius);
    const TQPointF along = perpendicular(outwards);
    // Stopping one module short of the corner's centre keeps the probes off the corner, where the
    // ring turns and there is no ink straight ahead.
    const int probes = kProbesPerModule * (radius - 1); // to either side
    LineFit offsets;
    for (int probe = -probes; probe <= probes; ++probe) {
        const float position = static_cast<float>(probe) / kProbesPerModule;
        const auto outer = distanceToInk(image, toImage, middle + along * position, outwards);
        const auto inner = distanceToInk(image, toImage, middle + along * position, -outwards);
        // Half the difference is how far the true middle lies outwards: 0.6 outside and 0.4 inside
        // give 0.1.
        if (outer && inner)
            offsets.add(position, (*outer - *inner) / 2);
    }
    // Just under half of the 2 * probes + 1 positions must succeed. That also gives the line the
    // different positions that yAt needs.
    if (offsets.count() < probes)
        return std::nullopt;
    return Line{middle - along + outwards * offsets.yAt(-1), middle + along + outwards * offsets.yAt(1)};
}

} // namespace

std::optional<SquareBullseye> fitToRing(const BinaryImage& image, const SquareBullseye& eye)
{
    const int radius = modeRingRadius(eye.compact) - 2;
    const TQPerspectiveTransform toImage = eye.toImage();

    std::array<Line, kAxes.size()> sides;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const auto side = traceSide(image, toImage, radius, kAxes[i]);
        if (!side)
            return std::nullopt;
        sides[i] = *side;
    }

    Quad ring;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        // Corner i is where side i meets the next one, so the order of kAxes has to match that of
        // the corners of centeredSquare.
        const Line& next = sides[(i + 1) % sides.size()];
        const auto corner = lineIntersection(sides[i][0], sides[i][1], next[0], next[1]);
        if (!corner)
            return std::nullopt;
        ring[i] = toImage(*corner);
    }
    // The corners found belong to the ring's own radius. They are carried over to cornerModules,
    // because toImage() assumes that the stored corners lie there.
    const auto fitted = quadrilateralToQuadrilateral(centeredSquare(static_cast<float>(radius)), ring);
    return SquareBullseye{eye.compact, fitted(eye.cornerModules())};
}

} // namespace skaldo::aztec
