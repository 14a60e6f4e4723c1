#pragma once

#include <skaldo/view_geometry.h>

// Turns are clockwise; negative ones go the other way.
namespace skaldo {

ViewSize turnSize(ViewSize size, int quarterTurns);
/** Where a point of an area lies once the area has been turned. */
ViewPoint turnPoint(ViewPoint point, ViewSize area, int quarterTurns);
ViewRect turnRect(const ViewRect& rect, ViewSize area, int quarterTurns);

/** The rectangle between two opposite corners. */
ViewRect rectBetween(ViewPoint corner, ViewPoint opposite);
/** All zeros if the rectangles do not meet. */
ViewRect intersectRects(const ViewRect& first, const ViewRect& second);
ViewRect insetRect(const ViewRect& rect, double inset);

/** Where content lies that is centred and scaled until it just fits into the box, or just covers it. */
ViewRect aspectFit(ViewSize content, const ViewRect& box);
ViewRect aspectFill(ViewSize content, const ViewRect& box);
/** The part of the content that an aspect-filled view shows. A view without an area shows it all. */
ViewRect visiblePart(ViewSize content, ViewSize view);

} // namespace skaldo
