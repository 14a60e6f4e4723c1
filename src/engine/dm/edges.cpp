#include "engine/dm/edges.h"

#include "engine/geometry/line.h"
#include "engine/geometry/perspective.h"

#include <algorithm>
#include <array>

namespace skaldo::dm {
namespace {

/** An edge whose ends slide along the edges before and after it. */
class SlidingEdge {
public:
    enum End { First, Second };

    SlidingEdge(const BinaryView& image, const Quad& outline, std::size_t edge, float step) : image_(image), step_(step)
    {
        const auto corner = [&](std::size_t offset) { return outline[(edge + offset) % outline.size()]; };
        ends_ = {corner(0), corner(1)};
        outward_ = {normalized(corner(0) - corner(3)) * step, normalized(corner(1) - corner(2)) * step};
    }

    TQPointF operator[](End end) const { return ends_[end]; }

    /** Moves out until the edge is clear: as a whole, or failing that by one end. */
    bool clear(float maxDistance)
    {
        for (int moves = stepsIn(maxDistance); isDark(); --moves) {
            if (moves == 0)
                return swingClear(First, 2 * maxDistance) || swingClear(Second, 2 * maxDistance);
            move(First, 1);
            move(Second, 1);
        }
        return true;
    }

    /** Moves one end in until the edge touches dark, and then out again by some steps. */
    bool tighten(End end, float maxDistance, float stepsBack)
    {
        for (int moves = stepsIn(maxDistance); !isDark(); --moves) {
            if (moves == 0)
                return false;
            move(end, -1);
        }
        move(end, stepsBack);
        return true;
    }

private:
    bool isDark() const { return containsBlackPointAngled(image_, ends_[First], ends_[Second]); }
    int stepsIn(float distance) const { return std::max(0, toInt(std::ceil(distance / step_))); }
    void move(End end, float steps) { ends_[end] += outward_[end] * steps; }

    /** Leaves the end where it was when that does not help. */
    bool swingClear(End end, float maxDistance)
    {
        const TQPointF start = ends_[end];
        for (int moves = stepsIn(maxDistance); moves > 0; --moves) {
            const bool isClear = !isDark();
            move(end, 1);
            if (isClear)
                return true;
        }
        ends_[end] = start;
        return false;
    }

    const BinaryView& image_;
    float step_;
    std::array<TQPointF, 2> ends_;
    std::array<TQPointF, 2> outward_;
};

std::optional<TQPointF> firstLightPoint(const BinaryView& image, TQPointF start, TQPointF step)
{
    constexpr int kMaxMoves = 20;

    for (int moves = 0; moves < kMaxMoves; ++moves, start += step) {
        if (!image.isDark(start))
            return start;
    }
    return std::nullopt;
}

} // namespace

Quad shrinkPointsM(const Quad& outline, float distance)
{
    const float width = distanceF(outline[0], outline[1]);
    const float height = distanceF(outline[1], outline[2]);
    if (!isUsableLength(width) || !isUsableLength(height))
        return outline;

    const float x = distance / width;
    const float y = distance / height;
    return squareToQuadrilateral(outline)(cornersOf({x, y, 1 - 2 * x, 1 - 2 * y}));
}

bool containsBlackPointAngled(const BinaryView& image, TQPointF a, TQPointF b)
{
    // An edge may run beyond the picture, as beyond the quiet zone of a symbol cut out at that zone: what lies there is
    // light, and what the edge crosses inside is read.
    const float size = distanceF(a, b);
    if (!isUsableLength(size))
        return false;

    const TQPointF step = (b - a) / size;
    for (int i = 0, last = toInt(size); i <= last; ++i) {
        if (image.isDark(a + step * static_cast<float>(i)))
            return true;
    }
    return false;
}

std::optional<Quad> expandPoints(const BinaryView& image, Quad outline, float maxDistance, float step)
{
    using enum SlidingEdge::End;

    for (std::size_t i = 0; i < outline.size(); ++i) {
        SlidingEdge edge(image, outline, i, step);
        if (!edge.clear(maxDistance))
            return std::nullopt;
        // The first round leaves slack, so that the end that comes first does not tilt the edge for good.
        for (const float stepsBack : {2.0f, 1.0f}) {
            if (!edge.tighten(First, maxDistance, stepsBack) || !edge.tighten(Second, maxDistance, stepsBack))
                return std::nullopt;
        }
        outline[i] = edge[First];
        outline[(i + 1) % outline.size()] = edge[Second];
    }
    return outline;
}

std::optional<Quad> expandEdgeByEdge(const BinaryView& image, const Quad& outline, float step)
{
    Quad starts;
    Quad ends;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const auto corner = [&](std::size_t offset) { return outline[(i + offset) % outline.size()]; };
        const TQPointF along = normalized(corner(1) - corner(0));
        const auto start = firstLightPoint(image, corner(0) + along, normalized(corner(0) - corner(3)) * step);
        const auto end = firstLightPoint(image, corner(1) - along, normalized(corner(1) - corner(2)) * step);
        if (!start || !end)
            return std::nullopt;
        starts[i] = *start;
        ends[i] = *end;
    }

    Quad expanded;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const std::size_t before = (i + 3) % outline.size();
        const auto corner = lineIntersection(starts[i], ends[i], starts[before], ends[before]);
        if (!corner)
            return std::nullopt;
        expanded[i] = *corner;
    }
    return expanded;
}

} // namespace skaldo::dm
