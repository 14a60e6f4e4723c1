#include "engine/aztec/alignment.h"

#include "engine/aztec/format.h"
#include "engine/aztec/line_fit.h"

#include <algorithm>
#include <optional>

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

/** Pixels along the direction from the point to where the grey crosses the threshold, if it does within reach. */
std::optional<float> crossingNear(const BinaryImage& image, TQPointF point, TQPointF direction, float reach)
{
    constexpr int kSamples = 8; // to either side

    const float step = reach / kSamples;
    const auto levelAt = [&](int sample) -> std::optional<float> {
        const TQPointF p = point + direction * (step * static_cast<float>(sample));
        if (!isInterior(image.pixels, p))
            return std::nullopt;
        return interpolate(image.pixels, p.x, p.y) - static_cast<float>(image.threshold);
    };
    auto before = levelAt(-kSamples);
    for (int sample = 1 - kSamples; sample <= kSamples && before; ++sample) {
        const auto after = levelAt(sample);
        if (!after)
            return std::nullopt;
        if ((*before < 0) != (*after < 0))
            return step * (static_cast<float>(sample) - *after / (*after - *before));
        before = after;
    }
    return std::nullopt;
}

/**
 * Where the symbol's edge crosses the axis. Along it, the boundaries between the alternating modules give the scale;
 * across it, the sides of its modules give the line's own position, where the modules beside them differ.
 */
TQPointF edgeOnAxis(const BinaryImage& image, const TQPerspectiveTransform& toImage, TQPointF axis, int outermost)
{
    // Damage may hide some boundaries; a few that are left still give a line, but not one to trust out to the edge.
    // Only where the modules beside the line differ from its own are there sides to see, on about half of them.
    // With two a module at most, three sides lie on two modules or more.
    const int minBoundaries = outermost / 2;
    const int minSides = std::max(3, outermost / 4);
    const TQPointF side = perpendicular(axis);
    const auto through = [&](TQPointF module, TQPointF direction) { // one module, in pixels
        return toImage(module + direction / 2) - toImage(module - direction / 2);
    };
    LineFit along;
    LineFit across;
    for (int module = 1; module <= outermost; ++module) {
        const TQPointF center = axis * static_cast<float>(module);
        const TQPointF outwards = through(center + axis / 2, axis);
        const TQPointF sideways = through(center, side);
        const float length = skaldo::length(outwards);
        const float width = skaldo::length(sideways);
        if (length <= 0 || width <= 0)
            continue;
        const auto boundary = module < outermost
                                  ? crossingNear(image, toImage(center + axis / 2), outwards / length, length / 2)
                                  : std::nullopt;
        if (boundary)
            along.add(static_cast<float>(module) + 0.5f, *boundary);
        // Ink spread moves a boundary towards the light module, which lies on either side as often as on the other.
        for (const float towards : {0.5f, -0.5f}) {
            if (const auto offset = crossingNear(image, toImage(center + side * towards), sideways / width, width / 2))
                across.add(static_cast<float>(module), *offset);
        }
    }

    const float edge = static_cast<float>(outermost) + 0.5f;
    TQPointF crossing = toImage(axis * edge);
    if (along.count() >= minBoundaries)
        crossing += normalized(through(axis * static_cast<float>(outermost), axis)) * along.yAt(edge);
    if (across.count() >= minSides)
        crossing += normalized(through(axis * static_cast<float>(outermost), side)) * across.yAt(edge);
    return crossing;
}

} // namespace

Quad measureOutline(const BinaryImage& image, const TQPerspectiveTransform& toImage, int size)
{
    const int outermost = size / 2;
    const float edge = static_cast<float>(outermost) + 0.5f;
    Quad crossings;
    for (std::size_t i = 0; i < kAxes.size(); ++i)
        crossings[i] = edgeOnAxis(image, toImage, kAxes[i], outermost);
    return quadrilateralToQuadrilateral(scaled(kAxes, edge), crossings)(centeredSquare(edge));
}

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
