#pragma once

#include "engine/upcean/layout.h"

#include <span>

namespace skaldo::upcean {

/**
 * Whether the widths of every digit of a layout, cut at the edges of one line, lie nearer to what its modules would
 * give than to what any other digit's would, where each edge is placed as that line placed it: where the blurred grey
 * crosses its mean over the samples around it. That mean differs from edge to edge with the elements that the window
 * takes in, beside the end guard's narrow elements and the quiet zone as much as between wide ones, so that blur evens
 * some widths far more than others of the same line. One blur is fitted to the whole layout. `reach` is how many
 * samples to either side the mean took in, and the widths are in width units.
 */
bool isNearestAsCutAtEdges(const Layout& layout, std::span<const int> widths, std::span<const int> modules,
                           float reach);

} // namespace skaldo::upcean
