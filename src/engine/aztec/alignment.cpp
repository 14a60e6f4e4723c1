#include "engine/aztec/alignment.h"

#include "engine/aztec/format.h"

namespace skaldo::aztec {
namespace {

/** Four points, in modules and in pixels. */
struct Anchors {
    Quad modules{};
    Quad pixels{};
};

/** How far, in modules along the direction, the middle of a module lies from where the map puts it. */
float centeringError(const BinaryImage& image, const TQPerspectiveTransform& toImage, TQPointF module,
                     TQPointF direction, bool ink)
{
    constexpr int kProbes = 4;
    constexpr float kProbeStep = 0.1f; // modules
    constexpr float kGain = 1.0f / 3;

    const auto shortfall = [&](float side) {
        int extent = 0;
        while (extent < kProbes &&
               AZTEC_imageGet(
                   image, toImage(module + direction * (side * kProbeStep * static_cast<float>(extent + 1)))) == ink)
            ++extent;
        return kProbes - extent;
    };
    const int behind = shortfall(-1);
    const int ahead = shortfall(1);
    if (behind == ahead)
        return 0;
    return kGain * kProbeStep * static_cast<float>(behind > 0 ? behind : -ahead);
}

/** The points that the map predicts for the four axes at this distance, and the module positions that they have. */
Anchors measureAxes(const BinaryImage& image, const TQPerspectiveTransform& toImage, int distance)
{
    const bool ink = distance % 2 == 0;
    Anchors axes{.modules = scaled(kAxes, static_cast<float>(distance))};
    axes.pixels = toImage(axes.modules);
    for (TQPointF& module : axes.modules) {
        if (AZTEC_imageGet(image, toImage(module)) == ink)
            module -= {centeringError(image, toImage, module, {1, 0}, ink),
                       centeringError(image, toImage, module, {0, 1}, ink)};
    }
    return axes;
}

/** The corners of the reference ring at this distance. */
Anchors measureCorners(const BinaryImage& image, const TQPerspectiveTransform& toImage, const Anchors& axes,
                       int distance)
{
    Anchors corners{.modules = centeredSquare(static_cast<float>(distance))};
    for (std::size_t i = 0; i < kAxes.size(); ++i) {
        corners.pixels[i] = AZTEC_correctCorner(image, axes.pixels[i], toImage(corners.modules[i]),
                                                axes.pixels[(i + 1) % kAxes.size()], distance);
    }
    return corners;
}

GridFit::Zone fitZone(int radius, TQPointF center, const Anchors& axes, const Anchors& corners)
{
    GridFit::Zone zone{.radius = radius};
    for (std::size_t i = 0; i < kAxes.size(); ++i) {
        const std::size_t next = (i + 1) % kAxes.size();
        zone.quarters[i] = quadrilateralToQuadrilateral({axes.modules[i], corners.modules[i], axes.modules[next], {}},
                                                        {axes.pixels[i], corners.pixels[i], axes.pixels[next], center});
    }
    return zone;
}

/** Turns the end about the pivot, into the middle of the directions in which the most modules alternate. */
TQPointF turnOntoLine(const BinaryImage& image, TQPointF pivot, TQPointF end, int count)
{
    constexpr int kTurns = 10;     // to either side
    constexpr float kTurn = 0.01f; // radians
    constexpr float kStepsPerModule = 4;

    const float reach = distanceF(pivot, end);
    const float angle = angleOf(end - pivot);
    const float step = reach / static_cast<float>(count) / kStepsPerModule;
    const auto turned = [&](float turns) { return pivot + unitVector(angle + turns * kTurn) * reach; };

    int best = 0;
    int first = -kTurns;
    int last = kTurns;
    for (int turn = -kTurns; turn <= kTurns; ++turn) {
        const int found =
            AZTEC_transitionsBetweenPoints(image, pivot, turned(static_cast<float>(turn)), step, count).count;
        if (found > best)
            first = turn;
        if (found >= best)
            last = turn;
        best = std::max(best, found);
    }
    return turned(static_cast<float>(first + last) / 2);
}

} // namespace

GridFit alignToGrid(const BinaryImage& image, const TQPerspectiveTransform& toImage, int size)
{
    const TQPointF center = toImage(TQPointF{});
    const int outermost = size / 2;
    GridFit fit{.toImage = toImage};
    Anchors corners;
    for (int distance = modeRingRadius(false); distance <= outermost; ++distance) {
        const Anchors axes = measureAxes(image, fit.toImage, distance);
        fit.toImage = quadrilateralToQuadrilateral(axes.modules, axes.pixels);

        const bool onReferenceRing = distance % kReferenceSpacing == 0;
        if (onReferenceRing)
            corners = measureCorners(image, fit.toImage, axes, distance);
        if (onReferenceRing || (distance == outermost && !fit.zones.empty()))
            fit.zones.push_back(fitZone(distance, center, axes, corners));
    }
    return fit;
}

Transitions AZTEC_transitionsBetweenPoints(const BinaryImage& image, TQPointF from, TQPointF to, float step,
                                           int expected)
{
    constexpr float kMaxRunRatio = 2;

    const float distance = distanceF(from, to);
    const float expectedRun = distance / static_cast<float>(expected);
    const auto pointAt = [&](float walked) { return lerp(from, to, walked / distance); };

    int count = 0;
    float lastChange = 0;
    auto color = AZTEC_imageGetF(image, from);
    for (int steps = 1; steps <= roundF(distance / step); ++steps) {
        const float walked = static_cast<float>(steps) * step;
        const auto next = AZTEC_imageGetF(image, pointAt(walked));
        if (next == color)
            continue;
        if (count == expected)
            return {count, pointAt((lastChange + walked) / 2)};
        const float run = walked - lastChange;
        if (count > 0 && (run > kMaxRunRatio * expectedRun || run * kMaxRunRatio < expectedRun))
            return {0, to};
        ++count;
        lastChange = walked;
        color = next;
    }
    return {count, to};
}

TQPointF AZTEC_correctCorner(const BinaryImage& image, TQPointF a, TQPointF corner, TQPointF b, int count)
{
    return turnOntoLine(image, b, turnOntoLine(image, a, corner, count), count);
}

} // namespace skaldo::aztec
