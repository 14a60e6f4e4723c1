#include "engine/dotcode/crop.h"

namespace skaldo::dotcode {
namespace {

using Axis = int PointI::*;

/** Which lines belong to the symbol. */
struct LineRule {
    int minDots;
    /** Lines with fewer dots that may lie between two that have enough. */
    int maxGap;
};

// Print may begin right after the quiet zone of three modules, so three lines without dots end the symbol.
constexpr LineRule kLoose{.minDots = 1, .maxGap = 2};
constexpr LineRule kTight{.minDots = 3, .maxGap = 0};

int countDots(const DotGrid& grid, const SpanBox& box, Axis axis, int line)
{
    const Axis along = axis == &PointI::x ? &PointI::y : &PointI::x;
    PointI p = box.first;
    int count = 0;
    for (p.*axis = line; p.*along <= box.last.*along; ++(p.*along))
        count += grid.hasDot(p);
    return count;
}

/** Walks from the seed towards one end of the box. That end stays if no line has enough dots. */
int findEnd(const DotGrid& grid, const SpanBox& box, Axis axis, int direction, LineRule rule)
{
    const int limit = direction < 0 ? box.first.*axis : box.last.*axis;
    int end = limit;
    int gap = 0;
    for (int line = DotGrid::kSeed.*axis; line != limit + direction && gap <= rule.maxGap; line += direction) {
        if (countDots(grid, box, axis, line) >= rule.minDots) {
            end = line;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return end;
}

void narrow(const DotGrid& grid, SpanBox& box, Axis axis, LineRule rule)
{
    box.first.*axis = findEnd(grid, box, axis, -1, rule);
    box.last.*axis = findEnd(grid, box, axis, 1, rule);
}

} // namespace

Crop DCCropMatrix(const DotGrid& grid)
{
    SpanBox loose = grid.occupied();
    for (const Axis axis : {&PointI::x, &PointI::y, &PointI::x})
        narrow(grid, loose, axis, kLoose);

    SpanBox tight = loose;
    const bool fewerRows = loose.rows() < loose.columns();
    narrow(grid, tight, &PointI::y, fewerRows ? kTight : kLoose);
    narrow(grid, tight, &PointI::x, fewerRows ? kLoose : kTight);
    return {loose, tight};
}

} // namespace skaldo::dotcode
