/*
 * Works out rectangles from plain values, without any state: quarter turns, overlaps, insets, and
 * content scaled to a box at its own aspect ratio. Fitting and filling share two helpers and
 * differ only in which side of the box the content takes over.
 */
#include "platform/ui/geometry.h"

#include <algorithm>
#include <cmath>

namespace skaldo {
namespace {

ViewRect centered(ViewSize size, const ViewRect& box)
{
    return {box.x + (box.width - size.width) / 2, box.y + (box.height - size.height) / 2, size.width, size.height};
}

bool isWider(ViewSize first, ViewSize second)
{
    // Compares the ratios of width to height by cross-multiplying, which needs no division by a
    // height.
    return first.width * second.height > second.width * first.height;
}

ViewRect withWidthOf(ViewSize content, const ViewRect& box)
{
    return centered({box.width, content.height * box.width / content.width}, box);
}

ViewRect withHeightOf(ViewSize content, const ViewRect& box)
{
    return centered({content.width * box.height / content.height, box.height}, box);
}

} // namespace

ViewSize turnSize(ViewSize size, int quarterTurns)
{
    // An odd negative count leaves -1, which is not 0 either, so it swaps the sides too.
    return quarterTurns % 2 == 0 ? size : ViewSize{size.height, size.width};
}

ViewPoint turnPoint(ViewPoint point, ViewSize area, int quarterTurns)
{
    // The mask also brings negative turns into 0 to 3: -1 becomes 3. One turn takes (10, 20) in an
    // area of 100 by 50 to (30, 10).
    switch (quarterTurns & 3) {
    case 1: return {area.height - point.y, point.x};
    case 2: return {area.width - point.x, area.height - point.y};
    case 3: return {point.y, area.width - point.x};
    default: return point;
    }
}

ViewRect turnRect(const ViewRect& rect, ViewSize area, int quarterTurns)
{
    // After a turn, other corners are top left and bottom right, which `rectBetween` sorts out.
    return rectBetween(turnPoint({rect.x, rect.y}, area, quarterTurns),
                       turnPoint({rect.right(), rect.bottom()}, area, quarterTurns));
}

ViewRect rectBetween(ViewPoint corner, ViewPoint opposite)
{
    return {std::min(corner.x, opposite.x), std::min(corner.y, opposite.y), std::abs(opposite.x - corner.x),
            std::abs(opposite.y - corner.y)};
}

ViewRect intersectRects(const ViewRect& first, const ViewRect& second)
{
    const ViewPoint topLeft{std::max(first.x, second.x), std::max(first.y, second.y)};
    const ViewPoint bottomRight{std::min(first.right(), second.right()), std::min(first.bottom(), second.bottom())};
    // Rectangles that only touch do meet: the result keeps its place but has no width or no
    // height.
    const bool meet = topLeft.x <= bottomRight.x && topLeft.y <= bottomRight.y;
    return meet ? rectBetween(topLeft, bottomRight) : ViewRect{};
}

ViewRect insetRect(const ViewRect& rect, double inset)
{
    return {rect.x + inset, rect.y + inset, rect.width - 2 * inset, rect.height - 2 * inset};
}

ViewRect aspectFit(ViewSize content, const ViewRect& box)
{
    if (content.empty())
        return box;
    // Content of 200 by 100 in a box of 100 by 100 is wider, so it becomes 100 by 50, 25 below the
    // top. Filling makes it 200 by 100, starting at x -50.
    return isWider(content, box.size()) ? withWidthOf(content, box) : withHeightOf(content, box);
}

ViewRect aspectFill(ViewSize content, const ViewRect& box)
{
    if (content.empty())
        return box;
    return isWider(content, box.size()) ? withHeightOf(content, box) : withWidthOf(content, box);
}

ViewRect visiblePart(ViewSize content, ViewSize view)
{
    // The roles are swapped: the view's shape is fitted into the content. A square view on content
    // of 200 by 100 shows the middle 100 by 100, from x 50.
    return aspectFit(view, {0, 0, content.width, content.height});
}

} // namespace skaldo
