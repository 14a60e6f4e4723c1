/*
 * Centres a point in a spot by walking outwards from it until the threshold is crossed or the
 * image ends, and taking the midpoint of the two ends. With ends at x = 4 and x = 12 it moves to x
 * = 8.
 */
#include "engine/image/blob_center.h"

#include "engine/image/pixel.h"

namespace skaldo {

TQPointF TQ_findBetterCenter(const GrayView& image, TQPointF start, float step, int threshold)
{
    constexpr int kRounds = 3;
    constexpr float kMinStep = 0.01f; // pixels; it bounds the length of a walk
    // Written as a negation so that NaN returns here too.
    if (!(step >= kMinStep))
        return start;

    const auto isLight = [&](TQPointF p) { return G_getPixel_f(image, p) > static_cast<float>(threshold); };
    const bool spotIsLight = isLight(start);
    const TQPointF lastPixel = toPointF({image.width() - 1, image.height() - 1});

    const auto edgeFrom = [&](TQPointF from, TQPointF axis, float signedStep) {
        TQPointF edge = from;
        for (int steps = 1;; ++steps) {
            // Multiplying anew at each step keeps rounding errors from adding up.
            const TQPointF next = from + axis * (static_cast<float>(steps) * signedStep);
            const bool inImage = dot(next, axis) > 0 && dot(next, axis) < dot(lastPixel, axis);
            if (!inImage || isLight(next) != spotIsLight)
                return edge;
            edge = next;
        }
    };

    TQPointF center = start;
    for (int round = 0; round < kRounds; ++round) {
        for (const TQPointF axis : {TQPointF{1, 0}, TQPointF{0, 1}})
            center = midpoint(edgeFrom(center, axis, -step), edgeFrom(center, axis, step));
    }
    return center;
}

} // namespace skaldo
